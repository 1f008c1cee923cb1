// Requests and answers: channel 0, banner and native receivers, pages, rewarded videos with
// their toasts, the exit hand-shake and host messages.
#include "BridgeFixture.h"

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/SceneObject.h"

using sdk::ADManager;
using sdk::gnhw;

namespace sdktest {
namespace {

// Splits the bridge's methods in two: those that ask for an ad log one refusal line and never
// reach the host, while hiding, events, toasts, exit and the game centre go through whatever the
// channel is.
TEST_F(BridgeTest, ChannelZeroRefusesEveryAdAndStillForwardsTheRest) {
    ADManager& ad = startBridge(0);
    EXPECT_TRUE(log.contains("==ggtype=0="));
    // Each refused call is paired with its exact log line. The two showBanner forms write
    // "==ggtype=0=", the line start-up also logs; the others write the spaced form.
    struct Case { std::function<void()> op; const char* line; };
    const Case refused[] = {
        {[&] { ad.showInsert(); }, "==ggtype == 0=="},
        {[&] { ad.showInsertIdIndex(1); }, "==ggtype == 0=="},
        {[&] { ad.showInsertId("a"); }, "==ggtype == 0=="},
        {[&] { ad.showInsertCloseSize(2); }, "==ggtype == 0=="},
        {[&] { ad.showFullScreenVideo(); }, "==ggtype == 0=="},
        {[&] { ad.showNative(1, 2, 3); }, "==ggtype == 0=="},
        {[&] { ad.showBanner(); }, "==ggtype=0="},
        {[&] { ad.showBanner([] {}); }, "==ggtype=0="},
    };
    // Drops the calls made during start-up, so that the empty check after the loop covers the
    // refused requests alone.
    host.clear();
    for (auto& c : refused) {
        // Cleared for each case because the comparison is with the whole log: a second line from
        // the same call would fail it too.
        log.clear();
        c.op();
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(host.calls().empty());

    ad.hideBanner();
    ad.hideNative();
    ad.nativeImageBtnClicked();
    ad.onEvent("level_start");
    ad.yszc();
    ad.more();
    ad.showslts(12, "notice");
    ad.androidToast("hi");
    ad.exitGame();
    ad.enterLumoGameCenter([] {});
    // The order is that of the calls above. Arguments follow the method name and are joined by
    // bars, so showslts(12, "notice") arrives as "slts 12|notice".
    EXPECT_EQ(host.texts(), (std::vector<std::string>{"hideBanner", "hideNative", "nativeImageBtnClicked_self",
                                                      "onEvent level_start", "yszc", "more", "slts 12|notice",
                                                      "androidToast hi", "exitGame", "enterLumoGameCenter"}));
    EXPECT_TRUE(log.contains("====unit=====onEvent:level_start"));
    for (const auto& c : host.calls()) EXPECT_EQ(c.className, "com.game.common.GameActivity");

    // 310 frames of 0.1 s pass the repeats at 15 s and 30 s but not the one at 45 s. The spare
    // second keeps the count clear of the boundary at 30.
    log.clear();
    run(31);
    EXPECT_EQ(log.count("==ggtype=0="), 2);  // the banner refusal recurs every 15 s
}

// Host messages may name any bindable method of the bridge: what it logs of their text stays
// on one line.
TEST_F(BridgeTest, TextsAHostMessageHandsTheBridgeCannotForgeLogLines) {
    startBridge(2);
    log.clear();
    // The text after the line break is shaped like a log entry of its own. Logged raw it would
    // start a new line; escaped, the break appears as the four characters \x0a.
    e.messages().post({"ADManager", "onEvent", "level\nI GAME SAVED"});
    e.messages().post({"ADManager", "showInsertId", "p1\r\nE forged"});
    e.runFrame(0.1);
    ASSERT_TRUE(log.contains("====unit=====onEvent:level\\x0aI GAME SAVED")) << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(log.contains("==showInsertId==p1\\x0d\\x0aE forged"));
    // Looks at every captured line, not only the two expected ones, so another log call that
    // echoes the text unescaped is caught as well.
    for (auto& l : log.lines()) EXPECT_EQ(l.text.find_first_of("\r\n"), std::string::npos) << l.text;
}

// Both receivers are called before the request returns, as no frame runs here. They get nullopt,
// which stays distinct from the empty string that a host answer can deliver.
TEST_F(BridgeTest, NativeImageRequestsOnChannelZeroAnswerNoAdAtOnce) {
    ADManager& ad = startBridge(0);
    std::vector<std::optional<std::string>> got;
    auto receiver = [&](std::optional<std::string> s) { got.push_back(std::move(s)); };
    host.clear();
    ad.showNativeImage(receiver);
    ad.showNativeImageId(receiver, "p", "1;2;3;4", "5;6;7;8;bg", 2);
    EXPECT_EQ(got, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(log.count("==ggtype == 0=="), 2);
}

// The bridge keeps one native receiver, shared by both request forms: the second request replaces
// the first one's receiver although it goes to another host method. Neither answer uses the
// receiver up, and an empty answer is passed on as "", not as null.
TEST_F(BridgeTest, TheLastNativeReceiverGetsEveryAnswer) {
    ADManager& ad = startBridge(1);
    std::vector<std::string> first, last;
    ad.showNativeImageId([&](std::optional<std::string> s) { first.push_back(s.value_or("null")); }, "p",
                         "1;2;3;4", "", 2);
    // The empty third argument still takes its place, hence the two bars in a row before the
    // index.
    EXPECT_EQ(host.texts().back(), "showNativeImage_selfId p|1;2;3;4||2");
    EXPECT_TRUE(log.contains("====unit=====showNativeImage"));
    ad.showNativeImage([&](std::optional<std::string> s) { last.push_back(s.value_or("null")); });
    EXPECT_EQ(host.texts().back(), "showNativeImage_self");
    e.messages().post({"ADManager", "onRetrurnBtnStr", "clickBnText,Go;"});
    e.messages().post({"ADManager", "onRetrurnBtnStr", ""});
    e.runFrame(0.1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(last, (std::vector<std::string>{"clickBnText,Go;", ""}));
}

TEST_F(BridgeTest, ReceiversWithoutARegistrationDoNothing) {
    ADManager& ad = startBridge(1);
    log.clear();
    ad.onRetrurnBtnStr("x");
    ad.onBannerClose();
    ad.enterLumoGameCenterSucccess();
    ad.kestraExitGame();
    // Of the four calls only the exit one logs; the exact comparison shows that the others stay
    // silent when nobody has registered.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"==kestraExitGame=="});

    int closed = 0, exits = 0, entered = 0;
    ad.showBanner([&] { ++closed; });
    ad.reigstExitCb([&] { ++exits; });
    ad.enterLumoGameCenter([&] { ++entered; });
    for (int i = 0; i < 2; ++i) {  // callbacks stay registered
        ad.onBannerClose();
        ad.kestraExitGame();
        ad.enterLumoGameCenterSucccess();
    }
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(entered, 2);
}

// ---- rewarded videos ----

struct Listener : sdk::ADCallback {
    // One entry per callback, the event and the index it was given, in order of arrival.
    std::vector<std::string> heard;
    void onVideoComplete(int i) override { heard.push_back("complete " + std::to_string(i)); }
    void onVideoFailed(int i) override { heard.push_back("failed " + std::to_string(i)); }
    void onVideoClose(int i) override { heard.push_back("close " + std::to_string(i)); }
    void onVideoShow(int i) override { heard.push_back("show " + std::to_string(i)); }
};

// One row of the table below: the requests are all made first, then at most one outcome is
// delivered, so the counts show which registrations that outcome reaches.
struct VideoCase {
    const char* name;
    int channel;
    // Requests in order: 'L' the listener with index 4, 'l' with index 9, 'P' the plain request.
    const char* requests;
    const char* outcome;  // host message, or "" for none
    // The listener's complete record; an empty list means that it must not be told anything.
    std::vector<std::string> heard;
    int rewards, noRewards;
    const char* toast;  // the last toast, domestic
};

class VideoTest : public BridgeTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoTest, RequestsAndOutcomes) {
    const VideoCase& c = GetParam();
    ADManager& ad = startBridge(c.channel);
    auto listener = std::make_shared<Listener>();
    int rewards = 0, noRewards = 0;
    for (const char* r = c.requests; *r; ++r) {
        // Both listener requests pass the same object, so only the index, 4 or 9, tells which
        // request an event belongs to.
        if (*r == 'P') ad.showVideo([&] { ++rewards; }, [&] { ++noRewards; });
        else ad.showVideo(listener, *r == 'L' ? 4 : 9);
    }
    // Without an outcome no frame is run, so the channel 0 rows pass only if the reward came from
    // within showVideo itself.
    if (*c.outcome) {
        e.messages().post({"ADManager", c.outcome, ""});
        e.runFrame(0.1);
    }
    EXPECT_EQ(listener->heard, c.heard);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(noRewards, c.noRewards);
    auto toasts = hostCalls("androidToast");
    // Stops here when there is no toast, because back() on an empty vector is undefined.
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), std::string("androidToast ") + c.toast);
    // One host call per request letter, two for "PL", and none on channel 0.
    EXPECT_EQ(host.count("showVideo"), c.channel == 0 ? 0 : int(std::string(c.requests).size()));
}

// Completion goes to the newest request only: "PL" tells the listener and "lP" pays the plain
// callback. Failure and close reach both registrations whatever the order, so "lP" with
// onVideoFailed gives "failed 9" and one no-reward call. Showing tells the listener but runs
// neither plain callback.
INSTANTIATE_TEST_SUITE_P(
    Bridge, VideoTest,
    ::testing::Values(
        VideoCase{"ZeroPlainRewardsAtOnce", 0, "P", "", {}, 1, 0, "成功获得奖励"},
        VideoCase{"ZeroIndexedRewardsAtOnce", 0, "L", "", {"complete 4"}, 0, 0, "成功获得奖励"},
        VideoCase{"PlainComplete", 1, "P", "onVideoComplete", {}, 1, 0, "成功获得奖励"},
        VideoCase{"PlainThenIndexedTellsTheListener", 1, "PL", "onVideoComplete", {"complete 4"}, 0, 0, "成功获得奖励"},
        VideoCase{"PlainThenIndexedFailureRunsBoth", 1, "PL", "onVideoFailed", {"failed 4"}, 0, 1, "暂时无广告"},
        VideoCase{"IndexedThenPlainFailureTellsTheOldListener", 1, "lP", "onVideoFailed", {"failed 9"}, 0, 1, "暂时无广告"},
        VideoCase{"IndexedThenPlainCompleteRewardsOnlyThePlain", 1, "lP", "onVideoComplete", {}, 1, 0, "成功获得奖励"},
        VideoCase{"CloseIsNoReward", 1, "lP", "onVideoClose", {"close 9"}, 0, 1, "未观看完整视频无法获得奖励"},
        VideoCase{"ShowToldButNoFalseCallback", 1, "lP", "onVideoShow", {"show 9"}, 0, 0, "观看完整视频可获得奖励"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, ToastsFollowTheBuildAndOutcomesRepeat) {
    ADManager& ad = startBridge(1, gnhw::EN);
    int rewards = 0;
    // The missing no-reward callback must be tolerated, since close and failure are both delivered
    // below.
    ad.showVideo([&] { ++rewards; }, nullptr);
    EXPECT_TRUE(log.contains("==showVideo=="));
    // Five messages wait for a single frame and are handled in the order posted. Two completions
    // pay twice, so an outcome does not clear the registered callback.
    for (const char* m : {"onVideoShow", "onVideoComplete", "onVideoComplete", "onVideoClose", "onVideoFailed"})
        e.messages().post({"ADManager", m, ""});
    e.runFrame(0.1);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(hostCalls("androidToast"),
              (std::vector<std::string>{"androidToast Watch the full video for a reward", "androidToast Reward for success",
                                        "androidToast Reward for success",
                                        "androidToast No reward for not watching full video",
                                        "androidToast No advertising for the time being"}));
}

TEST_F(BridgeTest, CompletionWithoutAnActiveBridgeObjectPaysNothing) {
    ADManager& ad = startBridge(1);
    int rewards = 0;
    ad.showVideo([&] { ++rewards; }, nullptr);
    // Only the object's name changes; the component lives on and is called directly below. That
    // must be enough to withhold both reward and toast, leaving a single log line.
    ad.object().setName("Renamed");
    log.clear();
    host.clear();
    ad.onVideoComplete();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"ADManager"});
    EXPECT_TRUE(host.calls().empty());
}

// On channel 0 the reward runs inside showVideo, so `again` re-enters the bridge from its own
// callback. Rewards one and two each ask for another video, and the third ends the nesting.
TEST_F(BridgeTest, ARewardThatAsksForAnotherVideoIsSafe) {
    ADManager& ad = startBridge(0);
    int rewards = 0;
    std::function<void()> again = [&] {
        if (++rewards < 3) ad.showVideo(again, [] {});
    };
    ad.showVideo(again, nullptr);
    EXPECT_EQ(rewards, 3);
}

}  // namespace
}  // namespace sdktest
