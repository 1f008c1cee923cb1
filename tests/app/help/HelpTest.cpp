// The help of grimby and grimby play lists every option the parsers take, and lists nothing
// they would refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/OptionsParse.h"
#include "app/Usage.h"

namespace {

struct Known {
    const char* option;
    const char* value;  // null for a switch
    bool playOnly;
};
// Every option the two parsers accept, written out here so that a new one without help fails.
const Known kKnown[] = {
    {"--channel", "2", false},  {"--language", "1", false},     {"--region", "CN", false}, {"--data", "/tmp/x", false},
    {"--seed", "3", false},     {"--scene", "1", false},        {"--video", "close", false}, {"--profile", nullptr, false},
    {"--help", nullptr, false}, {"--screenshot", "a.png", true}, {"--frames", "5", true},    {"--size", "320x180", true},
    {"--gles", nullptr, true},  {"--bot", nullptr, true},        {"--script", "s.scn", true},
    {"--no-overlay", nullptr, true},
    {"--soak", "60", true},
};

bool parses(const std::vector<std::string>& args, std::vector<std::string>& rest, std::string& error) {
    app::Options o;
    return app::parseOptions(args, 1, o, rest, error);
}

}  // namespace

TEST(Help, ListsEveryOptionTheParsersTake) {
    const std::string all = app::usageText(), play = app::playUsageText(), sim = app::simUsageText();
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.option);
        EXPECT_NE(all.find(k.option), std::string::npos);
        EXPECT_NE(play.find(k.option), std::string::npos);
        EXPECT_EQ(sim.find(k.option) != std::string::npos, !k.playOnly);
        std::vector<std::string> args = {"play", k.option};
        if (k.value) args.push_back(k.value);
        std::vector<std::string> rest;
        std::string error;
        EXPECT_TRUE(parses(args, rest, error)) << error;
        // play's own options are handed on, with their values, to the window's parser.
        if (k.playOnly) {
            EXPECT_EQ(rest, std::vector<std::string>(args.begin() + 1, args.end()));
        }
    }
}

TEST(Help, ListsNothingTheParsersRefuse) {
    std::vector<app::OptionHelp> listed = app::sharedOptions();
    listed.insert(listed.end(), app::playOptions().begin(), app::playOptions().end());
    for (const app::OptionHelp& o : listed) {
        SCOPED_TRACE(o.name);
        bool known = false;
        for (const Known& k : kKnown) known = known || std::string(k.option) == o.name;
        EXPECT_TRUE(known);
    }
    EXPECT_EQ(listed.size(), std::size(kKnown));
}

TEST(Help, AnUnknownOptionIsRefusedAndPointsToTheHelp) {
    std::vector<std::string> rest;
    std::string error;
    EXPECT_FALSE(parses({"play", "--fly"}, rest, error));
    EXPECT_NE(error.find("unknown option --fly"), std::string::npos);
    EXPECT_NE(error.find("--help"), std::string::npos);
}

TEST(Help, HelpAfterTheCommandIsASwitch) {
    app::Options o;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(app::parseOptions({"play", "--size", "320x180", "--help"}, 1, o, rest, error)) << error;
    EXPECT_TRUE(o.help);
    // A folder may be called --help: as a value it is not a switch.
    app::Options d;
    ASSERT_TRUE(app::parseOptions({"sim", "s.scn", "--data", "--help"}, 1, d, rest, error)) << error;
    EXPECT_FALSE(d.help);
    EXPECT_EQ(d.dataDir, "--help");
}
