// The simulated host: activity answers, refused calls, replies between frames on the real
// clock, and the overlay state it keeps for drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/SimulatedHost.h"

namespace {

using engine::SimulatedHost;
using engine::SimulatedHostSettings;

// Stands in for the bridge: notes each callback with the frame it arrived in.
struct NamedReceiver : engine::Component {
    std::vector<std::string> got;
    // The names are the strings the host calls by, so their spelling has to match the host's
    // letter for letter.
    static void describe(engine::TypeInfo<NamedReceiver>& t) {
        t.method("onVideoShow", &NamedReceiver::show)
            .method("onVideoComplete", &NamedReceiver::complete)
            .method("onVideoClose", &NamedReceiver::close)
            .method("onVideoFailed", &NamedReceiver::failed)
            .method("enterLumoGameCenterSucccess", &NamedReceiver::centre)
            .method("onRetrurnBtnStr", &NamedReceiver::description);
    }
    // makeHost runs frame 1, so a reply delivered in the next frame is noted as @2.
    void add(const std::string& what) { got.push_back(what + "@" + std::to_string(engine().clock().frameCount())); }
    void show() { add("show"); }
    void complete() { add("complete"); }
    void close() { add("close"); }
    void failed() { add("failed"); }
    void centre() { add("centre"); }
    void description(const std::string& s) { add("desc " + s); }
};

// Owns an engine and, once makeHost has run, a host and its receiver. Members are built in the
// order declared and destroyed in reverse, so the host, which is built on e, goes before it.
class SimulatedHostTest : public ::testing::Test {
protected:
    SimulatedHostTest() : e(registered(types)), log(e.log()) {}
    // Called in the initialiser list so that the registry is filled before e is built from it; it
    // hands back the same registry to fit into that expression.
    static engine::TypeRegistry& registered(engine::TypeRegistry& t) {
        engine::registerCoreTypes(t);
        t.add<NamedReceiver>("NamedReceiver");
        return t;
    }
    // Has to run before call(), which dereferences host. It ends with frame 1, so what a test asks
    // next is answered from frame 2 on.
    SimulatedHost& makeHost(SimulatedHostSettings s = {}) {
        host = std::make_unique<SimulatedHost>(e, s);
        e.setHost(host.get());
        receiver = &e.createObject("ADManager").addComponent<NamedReceiver>();
        e.runFrame(0.1);  // frame 1
        return *host;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.runFrame(0.1);
    }
    void call(const std::string& method, std::vector<engine::HostValue> args = {}) {
        host->callStatic("com.game.common.GameActivity", method, args);
    }

    engine::TypeRegistry types;
    engine::Engine e;
    engine::LogCapture log;
    std::unique_ptr<SimulatedHost> host;
    NamedReceiver* receiver = nullptr;
};

TEST_F(SimulatedHostTest, AnswersTheActivityFromItsSettings) {
    SimulatedHostSettings s;
    // Two different values show up an answer taken from the wrong setting.
    s.channel = 0;
    s.language = 1;
    SimulatedHost& h = makeHost(s);
    EXPECT_EQ(h.callActivityInt("getGGtype"), 0);
    EXPECT_EQ(h.callActivityInt("getLanguageType"), 1);
    EXPECT_THROW(h.callActivityInt("getSomethingElse"), engine::HostCallFailed);
}

TEST_F(SimulatedHostTest, RefusesCallsTheHostClassDoesNotHave) {
    SimulatedHost& h = makeHost();
    struct Case { std::string cls, method; std::vector<engine::HostValue> args; };
    // In order: no class, a misspelt method, a missing argument, a string for an int, two
    // arguments swapped, and three arguments where four are needed.
    const Case bad[] = {
        {"", "showBanner", {}},
        {"com.game.common.GameActivity", "showBaner", {}},
        {"com.game.common.GameActivity", "showInsertIdIndex", {}},
        {"com.game.common.GameActivity", "showInsertIdIndex", {std::string("1")}},
        {"com.game.common.GameActivity", "slts", {std::string("notice"), 12}},
        {"com.game.common.GameActivity", "showNativeImage_selfId", {std::string("p"), std::string("a"), std::string("b")}},
    };
    for (const Case& c : bad) EXPECT_THROW(h.callStatic(c.cls, c.method, c.args), engine::HostCallFailed) << c.method;
    // A refused call must fail before it leaves a trace in the overlay.
    EXPECT_TRUE(h.overlay().events.empty());
    EXPECT_FALSE(h.overlay().bannerShown);
}

TEST_F(SimulatedHostTest, RewardedVideoAnswersByItsSetting) {
    struct Case {
        const char* video;
        std::vector<std::string> got;
    };
    // Asked in frame 1: the start arrives with frame 2, the end 3 s of real time later.
    for (const Case& c : {Case{"complete", {"show@2", "complete@32"}}, Case{"close", {"show@2", "close@32"}},
                          Case{"failed", {"failed@2"}}}) {
        // Each case gets an engine of its own, so frame numbers start over. The host is not passed
        // to setHost; building it on eng is enough for its replies to arrive.
        engine::Engine eng(types);
        SimulatedHostSettings s;
        s.video = *SimulatedHostSettings::parseVideoEnd(c.video);
        SimulatedHost h(eng, s);
        auto& r = eng.createObject("ADManager").addComponent<NamedReceiver>();
        eng.runFrame(0.1);
        eng.clock().setTimeScale(0);  // the host's clock is real time
        h.callStatic("com.game.common.GameActivity", "showVideo", {});
        // 40 frames of 0.1 s are 4 s, enough for the end due 30 frames after frame 2.
        for (int i = 0; i < 40; ++i) eng.runFrame(0.1);
        EXPECT_EQ(r.got, c.got) << c.video;
        EXPECT_FALSE(h.overlay().videoPlaying) << c.video;
        EXPECT_EQ(h.pendingReplies(), 0u);
    }
    EXPECT_FALSE(SimulatedHostSettings::parseVideoEnd("skip"));
}

TEST_F(SimulatedHostTest, NativeAdsAreDescribedFromTheContentFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side off each other's file.
    fs::path file = fs::temp_directory_path() / ("grimby-native-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the host reads it.
    std::ofstream(file) << "clickBnText,Go;logo,http://127.0.0.1:9/l.png;img,;icon,http://127.0.0.1:9/i.png;\n";
    SimulatedHostSettings s;
    s.nativeAdPath = file.string();
    makeHost(s);
    call("showNativeImage_selfId", {std::string("0"), std::string("1;2;3;4"), std::string(""), 0});
    call("enterLumoGameCenter");
    frames(1);
    // With the file gone the second request still gets a reply, with an empty description and a
    // log entry.
    fs::remove(file);
    call("showNativeImage_self");
    frames(1);
    // The replies to the first two calls come in frame 2 in the order asked, and the file's final
    // newline is not part of the description.
    EXPECT_EQ(receiver->got, (std::vector<std::string>{
                                 "desc clickBnText,Go;logo,http://127.0.0.1:9/l.png;img,;icon,http://127.0.0.1:9/i.png;@2",
                                 "centre@2", "desc @3"}));
    EXPECT_TRUE(log.contains("no native ad description"));
    EXPECT_EQ(host->overlay().openPage, "gameCenter");
}

TEST_F(SimulatedHostTest, TheShippedNativeAdFileIsInTheHostFormat) {
    const char* content = std::getenv("GRIMBY_CONTENT");
    ASSERT_NE(content, nullptr);
    engine::EngineConfig config;
    // The host settings stay at their defaults, so the host has to find the file through the
    // content directory.
    config.contentDir = content;
    engine::Engine eng(types, config);
    SimulatedHost h(eng, {});
    auto& r = eng.createObject("ADManager").addComponent<NamedReceiver>();
    eng.runFrame(0.1);
    h.callStatic("com.game.common.GameActivity", "showNativeImage_self", {});
    eng.runFrame(0.1);
    ASSERT_EQ(r.got.size(), 1u);
    const std::string& d = r.got[0];
    // The separators are part of the search: clickBnText must come first, and the other keys must
    // each follow a semicolon.
    for (const char* key : {"desc clickBnText,", ";logo,", ";img,", ";icon,"}) EXPECT_NE(d.find(key), std::string::npos) << key;
    EXPECT_EQ(d.substr(d.size() - 3), ";@2");
}

TEST_F(SimulatedHostTest, KeepsTheOverlayStateForDrawing) {
    SimulatedHost& h = makeHost();
    call("showBanner");
    call("showInsertIdIndex", {2});
    call("androidToast", {std::string("Reward for success")});
    call("yszc");
    EXPECT_TRUE(h.overlay().bannerShown);
    EXPECT_EQ(h.overlay().lastInterstitial, "showInsertIdIndex 2");
    EXPECT_EQ(h.overlay().lastToast, "Reward for success");
    EXPECT_EQ(h.overlay().openPage, "yszc");
    call("hideBanner");
    call("showNative", {1, 2, 3});
    call("exitGame");
    h.closePage();
    EXPECT_FALSE(h.overlay().bannerShown);
    EXPECT_TRUE(h.overlay().nativeShown);
    EXPECT_TRUE(h.overlay().exitRequested);
    EXPECT_TRUE(h.overlay().openPage.empty());
    // Seven calls were made; closePage adds no event.
    ASSERT_EQ(h.overlay().events.size(), 7u);
    EXPECT_EQ(h.overlay().events[3].text, "yszc");

    // Once full, the list keeps its size, and the newest event is still last.
    for (int i = 0; i < 100; ++i) call("onEvent", {"e" + std::to_string(i)});
    ASSERT_EQ(h.overlay().events.size(), engine::HostOverlay::kMaxEvents);
    EXPECT_EQ(h.overlay().events.back().text, "onEvent e99");
}

TEST_F(SimulatedHostTest, AnEngineOutlivingItsHostKeepsRunning) {
    makeHost();
    call("showVideo");
    // The engine has to let go of the host before reset destroys it. The video's start still comes
    // in frame 2, but its end, due in frame 32, goes with the host.
    e.setHost(nullptr);
    host.reset();
    frames(40);  // the host's clock system stays in the engine with nothing to tick
    EXPECT_EQ(receiver->got, std::vector<std::string>{"show@2"});
}

}  // namespace
