// Host messages come from outside the game: how many wait, how many a frame takes, how long
// they may be, and what of them reaches the log.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Text.h"

using namespace engine;
using probe::journal;

namespace {

struct HostMessages : ::testing::Test, probe::Fixture {
    // Fixture is a base and so is built before these members: types is already filled when the
    // engine takes it. e has to stay above log, which hooks into the engine's own log.
    Engine e{types};
    LogCapture log{e.log()};
    HostMessages() {
        e.createObject("ADManager").addComponent<probe::Probe>().tag = "ad";
        // This frame uses up the create, enable and first-frame hooks. After the clear, a frame
        // without messages adds exactly one entry, "ad.frame".
        e.runFrame(0.02);
        journal().clear();
    }
};

TEST_F(HostMessages, AFrameDeliversABoundedNumberAndTheRestWaitInOrder) {
    // Two full frames' worth plus ten, so four frames must deliver the cap, the cap, 10 and 0.
    const int total = int(Engine::kMessagesPerFrame) * 2 + 10;
    for (int i = 0; i < total; ++i) ASSERT_TRUE(e.messages().post({"ADManager", "Say", std::to_string(i)}));
    std::vector<size_t> perFrame;
    for (int f = 0; f < 4; ++f) {
        size_t before = journal().size();
        e.runFrame(0.02);
        perFrame.push_back(journal().size() - before - 1);  // less the frame's own line
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{Engine::kMessagesPerFrame, Engine::kMessagesPerFrame, 10, 0}));
    std::vector<std::string> said;
    for (auto& j : journal())
        if (j.starts_with("ad.Say:")) said.push_back(j.substr(7));
    ASSERT_EQ(int(said.size()), total);
    // Comparing each text with its index catches a lost, repeated or reordered message across the
    // frame borders.
    for (int i = 0; i < total; ++i) EXPECT_EQ(said[size_t(i)], std::to_string(i));
}

TEST_F(HostMessages, WhatIsOverABoundIsRefusedAtOnceAndCountedInOneLogLine) {
    struct Case {
        const char* what;
        Message message;
    };
    // Each case is one byte over a single cap and keeps its other parts within theirs, so the
    // refusal can only come from that part.
    const Case cases[] = {
        {"argument", {"ADManager", "Say", std::string(MessageQueue::kMaxArgBytes + 1, 'a')}},
        {"method name", {"ADManager", std::string(MessageQueue::kMaxNameBytes + 1, 'm'), ""}},
        {"object name", {std::string(MessageQueue::kMaxNameBytes + 1, 'o'), "Say", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(e.messages().post(c.message));
    }
    EXPECT_TRUE(e.messages().post({"ADManager", "Say", std::string(MessageQueue::kMaxArgBytes, 'a')}))
        << "an argument at the cap is taken";
    e.runFrame(0.02);
    // The three refusals happened in separate post() calls, yet the next frame reports them as one
    // sum.
    EXPECT_EQ(log.count("host messages refused: 3 with a name or argument too long"), 1) << ::testing::PrintToString(log.texts());
    // An empty suffix matches every entry, so this counts the whole journal: one "ad.Say:..." and
    // one "ad.frame".
    EXPECT_EQ(probe::only("").size(), 2u) << "the one at the cap is delivered, and the frame ran";
    log.clear();
    e.runFrame(0.02);
    EXPECT_TRUE(log.lines().empty()) << "the count starts again";
}

TEST_F(HostMessages, AFullQueueRefusesNewcomersAndKeepsWhatWaits) {
    // Posting runs no frame, so nothing is taken out while the queue fills up to its count limit.
    for (size_t i = 0; i < MessageQueue::kMaxWaiting; ++i) ASSERT_TRUE(e.messages().post({"ADManager", "Ping", ""}));
    EXPECT_FALSE(e.messages().post({"ADManager", "Say", "late"}));
    EXPECT_FALSE(e.messages().post({"ADManager", "Say", "later"}));
    EXPECT_EQ(e.messages().size(), MessageQueue::kMaxWaiting);
    e.runFrame(0.02);
    EXPECT_EQ(log.count("host messages refused: 2 while the queue was full"), 1);
    // The frame took one batch from the full queue, and that is the room the next post needs.
    EXPECT_EQ(e.messages().size(), MessageQueue::kMaxWaiting - Engine::kMessagesPerFrame);
    EXPECT_TRUE(e.messages().post({"ADManager", "Say", "room again"}));

    // The queue's bytes are bounded too: a few thousand long arguments fill it before its count.
    MessageQueue bytes;
    const std::string arg(MessageQueue::kMaxArgBytes, 'x');
    size_t taken = 0;
    while (bytes.post({"ADManager", "Say", arg})) ++taken;
    // A message is charged for its names as well as its argument: "ADManager" is 9 bytes and "Say"
    // is 3, hence the 12 on top of each argument.
    EXPECT_EQ(taken, MessageQueue::kMaxWaitingBytes / (arg.size() + 12));
    // The loop stops at the first refusal, so exactly one is counted, and it counts as "full"
    // because the argument itself is at the permitted length.
    EXPECT_EQ(bytes.takeRefused().full, 1u);
}

TEST_F(HostMessages, OutsideNamesReachTheLogOnOneLineAndBounded) {
    // A newline followed by text shaped like a log line, a carriage return, an escape sequence and
    // a long tail: each would spoil the log if written raw.
    const std::string forged = "Nobody\nI GAME SAVED\r\x1b[2J" + std::string(200, 'n');
    e.messages().post({forged, "Ping\nE fake", ""});
    e.messages().post({"ADManager", "Nothing\nI GAME SAVED", ""});
    e.messages().post({"ADManager", "Add", "12\nI GAME SAVED"});  // an int method given a forged text
    // Each of the three messages fails differently (no such object, no such method, unfit
    // argument), which gives one line each in posting order.
    e.runFrame(0.02);
    ASSERT_EQ(log.lines().size(), 3u) << ::testing::PrintToString(log.texts());
    for (auto& l : log.lines()) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.text.find_first_of("\n\r\x1b"), std::string::npos);
        EXPECT_LT(l.text.size(), 600u);
        EXPECT_NE(l.text.find("\\x0a"), std::string::npos) << "the newline is shown, escaped";
    }
    EXPECT_NE(log.lines()[0].text.find("no active object of that name"), std::string::npos);
    EXPECT_NE(log.lines()[1].text.find("no method Nothing\\x0aI GAME SAVED on ADManager"), std::string::npos);
}

TEST(PrintableText, EscapesControlsAndCutsBetweenCharacters) {
    EXPECT_EQ(printable("a\tb\x7f"), "a\\x09b\\x7f");
    EXPECT_EQ(printable("abcdef", 3), "abc...");
    // Each of these characters takes three bytes in UTF-8. A limit of 3 falls inside the first
    // one, which occupies bytes 2 to 4, so the cut moves to its end and five bytes are kept.
    EXPECT_EQ(printable("ab钥匙", 3), "ab钥...") << "a character is never cut in two";
    // Continuation bytes with no lead byte would let the cut move on without end; it goes at most
    // three bytes past the limit, so 2 + 3 = 5 remain.
    EXPECT_EQ(printable(std::string(10, '\x80'), 2), "\x80\x80\x80\x80\x80...") << "stray continuations stay bounded";
    EXPECT_EQ(printable(""), "");
}

}  // namespace
