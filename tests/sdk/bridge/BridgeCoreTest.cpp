// The bridge's creation, first frame, spacing, delayed and timed interstitials and timers.
#include "BridgeFixture.h"

#include "engine/core/SceneObject.h"

using sdk::ADManager;
using sdk::gnhw;

namespace sdktest {
namespace {

// ---- creation and the first frame ----

TEST_F(BridgeTest, CreationTakesTheChannelAndOverseasBuildsReadThree) {
    struct Case { gnhw region; int hostSays; int ggtype; bool guoNei; };
    // CN and APP keep the host's answer, while EN ends at 3 whether the host says 1 or 0. Both CN
    // and APP count as isGuoNei.
    for (Case c : {Case{gnhw::CN, 2, 2, true}, Case{gnhw::APP, 0, 0, true}, Case{gnhw::EN, 1, 3, false},
                   Case{gnhw::EN, 0, 3, false}}) {
        // A new engine for each case, gone before the next one starts, so that the static
        // _instance belongs to the bridge under test and the bridge is not taken for a later copy.
        engine::Engine eng(types);
        engine::RecordingHost h;
        h.answer("getGGtype", c.hostSays);
        eng.setHost(&h);
        engine::LogCapture lines(eng.log());
        auto& ad = eng.createObject("ADManager").addComponent<ADManager>();
        // Set after the component is added but before the first frame. Creation reads the region
        // in that frame, so this order is enough.
        ad.Locale_area = c.region;
        eng.runFrame(0.1);  // the first frame stops at the missing children; creation is what counts
        SCOPED_TRACE(int(c.region));
        EXPECT_EQ(ad.ggtype, c.ggtype);
        EXPECT_EQ(ad.isGuoNei, c.guoNei);
        EXPECT_EQ(ADManager::_instance.get(), &ad);
        EXPECT_TRUE(ad.object().survivesLoads());
        EXPECT_EQ(lines.texts().at(0), "===awake==");
        EXPECT_TRUE(lines.contains("==ggtype==" + std::to_string(c.ggtype)));
    }
}

TEST_F(BridgeTest, ALaterCopyDestroysItselfAndTheFirstStays) {
    ADManager& first = startBridge(2);
    engine::SceneObject& copy = e.createObject("ADManager");
    copy.addComponent<ADManager>();
    // A single frame is enough for the copy to remove itself. It must not take over _instance on
    // the way.
    e.runFrame(0.1);
    EXPECT_EQ(ADManager::_instance.get(), &first);
    EXPECT_EQ(e.findAll<ADManager>(true).size(), 1u);
    EXPECT_EQ(log.count("===Start=="), 1);  // the copy never reaches its first frame
}

TEST_F(BridgeTest, AFailingChannelQueryKeepsTheSceneValueWithoutTheOverride) {
    host.fail("getGGtype");
    ADManager& ad = makeBridge(1, gnhw::EN);
    // A value that neither the host nor the override would give. With EN the result would normally
    // be 3, so a 7 that survives shows that the failed query skipped the override as well.
    ad.ggtype = 7;
    e.runFrame(0.1);
    EXPECT_EQ(ad.ggtype, 7);
    EXPECT_FALSE(ad.isGuoNei);
    EXPECT_FALSE(log.contains("==ggtype=="));
    ASSERT_FALSE(log.lines().empty());
    bool errorLogged = false;
    for (auto& l : log.lines()) errorLogged |= l.level == engine::LogLevel::Error && l.text.find("getGGtype") != std::string::npos;
    EXPECT_TRUE(errorLogged);
    EXPECT_EQ(ad.insertTimeLimitNow(), 0);  // 7 has no spacing
    // The failure ends the channel query alone: the rest of the first frame runs and asks for the
    // banner.
    EXPECT_EQ(host.count("showBanner"), 1);
}

TEST_F(BridgeTest, SpacingIsChosenByChannelType) {
    struct Case { int channel; int limit; };
    // Seconds to wait between interstitials. Channels 0 and 5 have no wait.
    for (Case c : {Case{0, 0}, Case{1, 60}, Case{2, 20}, Case{3, 1}, Case{5, 0}}) {
        engine::Engine eng(types);
        engine::RecordingHost h;
        h.answer("getGGtype", c.channel);
        eng.setHost(&h);
        auto& ad = eng.createObject("ADManager").addComponent<ADManager>();
        // CN lets the host's channel through. With EN every case would read as channel 3.
        ad.Locale_area = gnhw::CN;
        eng.runFrame(0.1);
        EXPECT_EQ(ad.insertTimeLimitNow(), c.limit) << "channel " << c.channel;
    }
}

TEST_F(BridgeTest, DomesticLogoShowsAndHidesAfterTwoAndAHalfGameSeconds) {
    startBridge(1, gnhw::CN);
    EXPECT_TRUE(logo->activeSelf());
    // The banner request is the last host call of the first frame.
    EXPECT_EQ(host.texts().back(), "showBanner");
    run(2.3);
    EXPECT_TRUE(logo->activeSelf());
    // Brings the total to 2.6 s, just past the limit of 2.5.
    run(0.3);
    EXPECT_FALSE(logo->activeSelf());
}

TEST_F(BridgeTest, LogoHandlingByBuild) {
    struct Case { gnhw region; bool isApplication; bool sceneShows; bool shownAfterFirstFrame; };
    // With isApplication set the image stays as the scene had it, shown or hidden. Without it EN
    // hides the image and APP shows it, even against the scene's setting.
    for (Case c : {Case{gnhw::EN, false, true, false}, Case{gnhw::EN, true, true, true},
                   Case{gnhw::CN, true, false, false}, Case{gnhw::APP, false, false, true}}) {
        engine::Engine eng(types);
        engine::RecordingHost h;
        eng.setHost(&h);
        engine::SceneObject& root = eng.createObject("ADManager");
        engine::SceneObject& canvas = eng.createObject("Canvas_AD", &root);
        engine::SceneObject& image = eng.createObject("Image", &canvas);
        image.setActive(c.sceneShows);
        engine::SceneObject& test = eng.createObject("ADTest", &canvas);
        // All the placeholders have to be there, since a missing one ends the first frame before
        // the logo is handled.
        for (const char* n : kChildren) eng.createObject(n, &test);
        auto& ad = root.addComponent<ADManager>();
        ad.Locale_area = c.region;
        ad.isApplication = c.isApplication;
        eng.runFrame(0.1);
        EXPECT_EQ(image.activeSelf(), c.shownAfterFirstFrame) << int(c.region) << " app " << c.isApplication;
    }
}

TEST_F(BridgeTest, AMissingPlaceholderEndsTheFirstFrameButTheBannerStillRefreshes) {
    // The last argument names the placeholder to leave out.
    makeBridge(1, gnhw::CN, "videoTest");
    e.runFrame(0.1);
    EXPECT_EQ(host.count("showBanner"), 0);
    // The frame stopped before it reached the logo, which CN would otherwise show.
    EXPECT_FALSE(logo->activeSelf());
    bool logged = false;
    for (auto& l : log.lines()) logged |= l.level == engine::LogLevel::Error && l.text.find("videoTest") != std::string::npos;
    EXPECT_TRUE(logged);
    run(15);
    // This one comes from the periodic request, as the first frame never made its own.
    EXPECT_EQ(host.count("showBanner"), 1);
}

TEST_F(BridgeTest, TheBannerPlaceholderMovesToHalfItsHeight) {
    startBridge(1);
    engine::SceneObject* banner = e.findPath("ADManager/Canvas_AD/ADTest/bannerTest");
    ASSERT_NE(banner, nullptr);
    // Half of the placeholder's height of 100, which puts its lower edge on the bottom of the
    // screen if it is centred on its position.
    EXPECT_FLOAT_EQ(banner->transform().position().y, 50);
    EXPECT_FLOAT_EQ(banner->transform().position().x, 320);
}

TEST_F(BridgeTest, BannerIsRequestedAgainEveryFifteenSecondsEvenWhenHidden) {
    ADManager& ad = startBridge(1);
    ad.hideBanner();
    run(14.8);
    // The one call is from the first frame. The hidden banner does not stop the count, which falls
    // due at 15 s and again at 30 s.
    EXPECT_EQ(host.count("showBanner"), 1);
    run(0.2);
    EXPECT_EQ(host.count("showBanner"), 2);
    run(15);
    EXPECT_EQ(host.count("showBanner"), 3);
}

// ---- spacing ----

TEST_F(BridgeTest, ChannelTwoRefusesFiveSecondsLaterAndAcceptsAfterTwenty) {
    ADManager& ad = startBridge(2);
    ad.showInsert();
    EXPECT_EQ(host.count("showInsert"), 1);
    run(5);
    // Cleared so that the refusal is the sole line left to examine.
    log.clear();
    ad.showInsertIdIndex(1);
    EXPECT_EQ(host.count("showInsertIdIndex"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    ASSERT_EQ(line.rfind("==插屏间隔未到==", 0), 0u) << line;
    // The number after the prefix is the time still to wait: 20 - 5 = 15 s, with some room for the
    // length of a frame.
    EXPECT_NEAR(std::stof(line.substr(std::string("==插屏间隔未到==").size())), 15.0, 0.2);
    // Now 20.1 s after the accepted request but 15.1 s after the refused one. Acceptance here
    // shows that a refusal does not start the wait again.
    run(15.1);
    ad.showInsertId("p7");
    EXPECT_EQ(hostCalls("showInsertId"), std::vector<std::string>{"showInsertId p7"});
}

TEST_F(BridgeTest, EveryInterstitialKindSharesTheSpacing) {
    ADManager& ad = startBridge(1);
    // Accepted, and starts the 60 s wait of channel 1. No time passes before the next three, so
    // they are refused whatever their kind.
    ad.showInsertCloseSize(3);
    ad.showInsert();
    ad.showInsertIdIndex(0);
    ad.showInsertId("x");
    EXPECT_EQ(host.texts().back(), "showInsertSzie 3");
    EXPECT_EQ(log.count("==插屏间隔未到=="), 3);
    ad.showFullScreenVideo();  // not spaced
    EXPECT_EQ(host.texts().back(), "FullScreenVideo");
}

TEST_F(BridgeTest, ChannelFiveHasNoSpacing) {
    ADManager& ad = startBridge(5);
    for (int i = 0; i < 4; ++i) ad.showInsert();
    EXPECT_EQ(host.count("showInsert"), 4);
    EXPECT_FALSE(log.contains("==插屏间隔未到=="));
}

// ---- delayed and timed interstitials ----

TEST_F(BridgeTest, ASecondDelayedRequestReplacesTheFirst) {
    // Channel 5 has no spacing, so a missing call can only be due to the delay.
    ADManager& ad = startBridge(5);
    ad.showInsertDelay(0.8f, 10);
    EXPECT_TRUE(log.contains("这是插屏: 10"));
    run(0.5);
    // Made at 0.5 s, so it is due at 1.3 s. The first would have fired at 0.8 s, yet nothing has
    // gone out at 1.2 s.
    ad.showInsertDelay(0.8f, 5);
    run(0.7);
    EXPECT_EQ(host.count("showInsertIdIndex"), 0);  // 1.2 s after the first
    run(0.2);
    EXPECT_EQ(hostCalls("showInsertIdIndex"), std::vector<std::string>{"showInsertIdIndex 0"});
    // Long enough for a leftover of the replaced request to show up as a second call.
    run(3);
    EXPECT_EQ(host.count("showInsertIdIndex"), 1);
}

TEST_F(BridgeTest, DelayedIndexRotatesThroughRefusalsAndHasMoreUsesThePlainRequest) {
    ADManager& ad = startBridge(2);  // 20 s spacing: the second and third are refused
    for (int i = 0; i < 4; ++i) {
        ad.showInsertDelay(0.8f, 2);
        run(1);
        // The four requests fire at about 0.8, 1.8, 2.8 and 23.8 s. The extra 20 s lets the last
        // one clear the spacing started by the first.
        if (i == 2) run(20);
    }
    // The index moves on at every firing, refused or not. The first and fourth both use 0 and
    // leave 1 as the next, which fits a cycle of three: 0, 1, 2, 0.
    EXPECT_EQ(hostCalls("showInsertIdIndex"), (std::vector<std::string>{"showInsertIdIndex 0", "showInsertIdIndex 0"}));
    EXPECT_TRUE(log.contains("==showInsertIdIndex==0"));
    EXPECT_EQ(log.count("==插屏间隔未到=="), 2);
    EXPECT_EQ(ad.insertIndexNow(), 1);

    ad.hasMore = true;
    // Clears the spacing again, so that the plain request is accepted. It leaves the rotating
    // index at 1.
    run(20);
    ad.showInsertDelay(0.8f, 1);
    run(1);
    EXPECT_EQ(host.count("showInsert"), 1);
    EXPECT_EQ(ad.insertIndexNow(), 1);
}

TEST_F(BridgeTest, OverseasBuildsRequestAnInterstitialEveryMinute) {
    struct Case { gnhw region; bool seconds; int expected; };
    for (Case c : {Case{gnhw::EN, true, 2}, Case{gnhw::EN, false, 0}, Case{gnhw::CN, true, 0}}) {
        engine::Engine eng(types);
        engine::RecordingHost h;
        eng.setHost(&h);
        auto& ad = eng.createObject("ADManager").addComponent<ADManager>();
        ad.Locale_area = c.region;
        ad.hasInsert_Seconds = c.seconds;
        // Requests fall due at 60 and 120 s. The extra half second absorbs rounding in the sum of
        // 0.1 s steps.
        for (int i = 0; i < 1205; ++i) eng.runFrame(0.1);  // 120.5 s
        EXPECT_EQ(h.count("showInsert"), c.expected) << int(c.region) << c.seconds;
    }
}

// ---- timers ----

TEST_F(BridgeTest, TimersRunOnceWhenDueAndTogetherWhenDueTogether) {
    ADManager& ad = startBridge(1);
    std::vector<std::string> ran;
    auto note = [&](const char* n) { return [&ran, n] { ran.push_back(n); }; };
    // A delay of 0 does not run the callback inside setTimeOut: it waits for the next frame.
    ad.setTimeOut({{}, "zero"}, note("zero"), 0);
    ad.setTimeOut({{}, "a"}, note("a"), 0.25f);
    // After two frames 0.2 s have passed and neither is due. The third reaches 0.3 s, past both
    // 0.25 and 0.28, so both run in that frame, in order.
    ad.setTimeOut({{}, "b"}, note("b"), 0.28f);
    e.runFrame(0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"zero"});
    e.runFrame(0.1);
    EXPECT_EQ(ran.size(), 1u);
    e.runFrame(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "a", "b"}));
    run(1);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(ad.timerCount(), 0u);
}

TEST_F(BridgeTest, AWaitingTimerCannotBeAddedAgainAndKeepsItsTime) {
    ADManager& ad = startBridge(1);
    int runs = 0;
    ad.setTimeOut({ad.objectId(), "tick"}, [&] { ++runs; }, 0.15f);
    // A timer is known by its owner and name together. The refused call must leave the waiting one
    // untouched: had it replaced the callback, runs would gain 100, and had it replaced the time,
    // nothing would run by 0.2 s.
    EXPECT_THROW(ad.setTimeOut({ad.objectId(), "tick"}, [&] { runs += 100; }, 5), sdk::TimerAlreadyWaiting);
    ad.setTimeOut({{}, "tick"}, [] {}, 5);  // another owner's callback of the same name is its own
    run(0.2);
    EXPECT_EQ(runs, 1);
    // The one left is the timer with the empty owner, due at 5 s.
    EXPECT_EQ(ad.timerCount(), 1u);
}

TEST_F(BridgeTest, CallbacksAddedWhileTimersRunWaitForTheNextFrameAndMayReArm) {
    ADManager& ad = startBridge(1);
    int self = 0, later = 0, good = 0;
    // Held in a named std::function because it passes itself on. It adds its own key again while
    // it runs, so a timer must stop counting as waiting before its callback is called, or this
    // would throw.
    std::function<void()> rearm = [&] {
        if (++self < 3) ad.setTimeOut({{}, "self"}, rearm, 0);
    };
    // Added first, so the timers behind it show that an exception is caught and does not end the
    // pass.
    ad.setTimeOut({{}, "bad"}, [] { throw std::runtime_error("boom"); }, 0);
    ad.setTimeOut({{}, "self"}, rearm, 0);
    ad.setTimeOut({{}, "adder"}, [&] { ad.setTimeOut({{}, "later"}, [&] { ++later; }, 0); }, 0);
    ad.setTimeOut({{}, "good"}, [&] { ++good; }, 0);
    e.runFrame(0.1);
    // Re-armed with a delay of 0, yet run once: a timer added during the pass is left for the next
    // frame, which also keeps this from looping for ever.
    EXPECT_EQ(self, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(good, 1);  // after a failing one
    EXPECT_TRUE(log.contains("boom"));
    e.runFrame(0.1);
    e.runFrame(0.1);
    EXPECT_EQ(self, 3);
    EXPECT_EQ(later, 1);
    // A timer that throws is used up like any other and is not tried again in the later frames.
    EXPECT_EQ(log.count("boom"), 1);
}

TEST_F(BridgeTest, TimerOfAMethodCallsItOnItsOwner) {
    ADManager& ad = startBridge(1, gnhw::CN);
    ASSERT_TRUE(logo->activeSelf());
    ad.setTimeOut(ad, "logo", 0.1f);
    EXPECT_THROW(ad.setTimeOut(ad, "logo", 1), sdk::TimerAlreadyWaiting);
    // An unknown method name is refused when the timer is set, not when it falls due.
    EXPECT_THROW(ad.setTimeOut(ad, "noSuchMethod", 1), std::invalid_argument);
    e.runFrame(0.1);
    EXPECT_FALSE(logo->activeSelf());
}

TEST_F(BridgeTest, EveryCountAdvancesAtTimeScaleZero) {
    ADManager& ad = startBridge(2, gnhw::CN);
    // Set after the first frame, so the bridge has started normally. From here frames pass real
    // time but no game time.
    e.clock().setTimeScale(0);
    ad.showInsert();
    bool fired = false;
    // Due within the one second run below, so it fires only if timers ignore the time scale.
    ad.setTimeOut({{}, "t"}, [&] { fired = true; }, 0.95f);
    ad.showInsertDelay(0.8f, 4);
    run(1);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(log.contains("==插屏间隔未到=="));  // the delayed one fired, refused by spacing
    EXPECT_FALSE(ad.insertPending());
    // The accepted request set 20 s and one second has passed. The refused delayed request did not
    // set it back to 20.
    EXPECT_NEAR(ad.insertTimeCountNow(), 19, 0.05);
    // Completes 15 s since the start, when the periodic banner request falls due.
    run(14);
    EXPECT_EQ(host.count("showBanner"), 2);
    EXPECT_TRUE(logo->activeSelf());  // the logo alone waits on the game clock
}

}  // namespace
}  // namespace sdktest
