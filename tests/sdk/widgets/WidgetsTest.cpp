// The ad-visibility widgets: what each shows or hides by channel and build, and when.
#include "localisation/manager/LocFixture.h"

#include "sdk/ADGGType.h"
#include "sdk/InertEnable.h"
#include "sdk/MoreScript.h"
#include "sdk/YszcScripte.h"
#include "sdk/loadingEnable.h"

namespace loctest {
namespace {

// Runs the same steps with the bridge answering 0 and then 2: the button ends hidden for 0 and
// stays active for 2. Each pass builds its own engine and host, so the first answer can't reach
// the second pass.
TEST_F(LocWorld, ADGGTypeHidesShortlyAfterEveryEnablingOnlyWithoutAds) {
    for (int channel : {0, 2}) {
        SCOPED_TRACE(channel);
        engine::Engine eng(types, config(data.str()));
        engine::RecordingHost h;
        h.answer("getGGtype", channel);
        eng.setHost(&h);
        eng.createObject("ADManager").addComponent<sdk::ADManager>().Locale_area = sdk::gnhw::CN;
        eng.runFrame(0.1);
        engine::SceneObject& o = eng.createObject("AdButton");
        o.addComponent<sdk::ADGGType>();
        eng.runFrame(0.005);  // enabled; the check waits a hundredth of a second
        EXPECT_TRUE(o.activeSelf());
        // 0.005 + 0.02 = 0.025 s since the enable, which is past the hundredth of a second.
        eng.runFrame(0.02);
        EXPECT_EQ(o.activeSelf(), channel != 0);
        eng.runFrame(0.1);  // the hiding's onDisable
        o.setActive(true);  // shown again: hidden again
        eng.runFrame(0.005);
        eng.runFrame(0.02);
        EXPECT_EQ(o.activeSelf(), channel != 0);
    }
}

// Each opening of a panel counts; from `startAdtime` on it asks for an interstitial.
TEST_F(LocWorld, InertEnableAsksFromTheConfiguredEnableCount) {
    struct Case { int startAdtime; std::vector<int> asks; };
    // The count is shared by both panels, so the openings A, B, A, B bring it to 1, 2, 3, 4. With
    // a start of 3 the third and fourth openings ask; with 0 all four do.
    for (const Case& c : {Case{3, {0, 0, 1, 1}}, Case{0, {1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.startAdtime);
        engine::Engine eng(types, config(data.str()));
        engine::RecordingHost h;
        h.answer("getGGtype", 3);  // 1 s spacing
        eng.setHost(&h);
        // The count is static and outlives the engine. Without this reset the second case would
        // start from 4 and the final check for 4 would fail.
        sdk::InertEnable::intime = 0;
        auto& bridgeAd = eng.createObject("ADManager").addComponent<sdk::ADManager>();
        bridgeAd.Locale_area = sdk::gnhw::CN;
        bridgeAd.startAdtime = c.startAdtime;
        eng.runFrame(0.1);
        // Two panels opened in turn, each with time for the spacing to run out.
        engine::SceneObject& a = eng.createObject("PanelA");
        engine::SceneObject& b = eng.createObject("PanelB");
        // Both panels are switched off before they get their widget, so that only the four
        // openings in the loop are counted.
        a.setActive(false);
        b.setActive(false);
        a.addComponent<sdk::InertEnable>();
        b.addComponent<sdk::InertEnable>();
        std::vector<int> asks;
        for (engine::SceneObject* p : {&a, &b, &a, &b}) {
            // The host's count keeps growing, so the difference gives the asks of this one
            // opening.
            const int before = h.count("showInsert");
            p->setActive(true);
            eng.runFrame(0.1);
            asks.push_back(h.count("showInsert") - before);
            p->setActive(false);
            // 12 frames of 0.1 s make 1.2 s, more than the 1 s spacing. With a shorter pause a
            // missing ask could come from the spacing instead of the enable count.
            for (int i = 0; i < 12; ++i) eng.runFrame(0.1);
        }
        EXPECT_EQ(asks, c.asks);
        // Openings that don't ask are counted too: with a start of 3 there are two asks, yet the
        // count is 4.
        EXPECT_EQ(sdk::InertEnable::intime, 4);
    }
}

// Scenes refresh a panel by switching it off and on within one frame: that is an enable too.
TEST_F(LocWorld, OffAndOnWithinOneFrameIsAnEnableForTheWidgets) {
    engine::Engine eng(types, config(data.str()));
    engine::RecordingHost h;
    h.answer("getGGtype", 0);
    eng.setHost(&h);
    sdk::InertEnable::intime = 0;
    eng.createObject("ADManager").addComponent<sdk::ADManager>().Locale_area = sdk::gnhw::CN;
    engine::SceneObject& panel = eng.createObject("Panel");
    panel.addComponent<sdk::InertEnable>();
    engine::SceneObject& adOnly = eng.createObject("AdOnly");
    adOnly.addComponent<sdk::ADGGType>();
    eng.runFrame(0.1);
    ASSERT_EQ(sdk::InertEnable::intime, 1);

    // No frame runs between these two calls, so the panel is active at the end of both the frame
    // before and the frame after. The count must still go from 1 to 2.
    panel.setActive(false);
    panel.setActive(true);
    eng.runFrame(0.005);
    EXPECT_EQ(sdk::InertEnable::intime, 2) << "the enable is counted";

    eng.runFrame(0.02);
    ASSERT_FALSE(adOnly.activeSelf()) << "hidden by its check";
    adOnly.setActive(true);  // shown again before the hide's own hook ran
    // The wait starts anew with the second showing: 0.005 s is too early to hide, and the 0.02 s
    // that follow take it past the hundredth.
    eng.runFrame(0.005);
    EXPECT_TRUE(adOnly.activeSelf());
    eng.runFrame(0.02);
    EXPECT_FALSE(adOnly.activeSelf()) << "an ad-only button on a channel without ads hides again";
}

// The whole test lasts 0.3 s, far inside the 60 s spacing. The second enable is therefore counted
// and logged as 2, but sends no second request to the host.
TEST_F(LocWorld, InertEnableSpacingOfTheBridgeStillApplies) {
    start(true, false, 1);  // 60 s spacing
    engine::SceneObject& a = e.createObject("PanelA");
    a.addComponent<sdk::InertEnable>();
    e.runFrame(0.1);
    a.setActive(false);
    e.runFrame(0.1);
    a.setActive(true);
    e.runFrame(0.1);
    EXPECT_EQ(host.count("showInsert"), 1);
    EXPECT_TRUE(log.contains("==插屏间隔未到=="));
    EXPECT_TRUE(log.contains("PanelA==onenable2"));
}

// Both widgets raise one shared count. The direct one logs 2 at once; the delayed one, though
// created first, also logs 2 and not 1, because it reads the count when its wait ends.
TEST_F(LocWorld, InertEnableWithDelayComparesTheCountALittleLater) {
    start(true, false, 2);
    engine::SceneObject& delayed = e.createObject("Delayed");
    delayed.addComponent<sdk::InertEnable>().isdelay = true;
    engine::SceneObject& direct = e.createObject("Direct");
    direct.addComponent<sdk::InertEnable>();
    // Shorter than the delay, so only the direct widget has logged by now.
    e.runFrame(0.005);
    EXPECT_TRUE(log.contains("Direct==onenable2"));
    EXPECT_FALSE(log.contains("Delayed==onenable"));
    e.runFrame(0.02);
    EXPECT_TRUE(log.contains("Delayed==onenable2")) << "the enable in between is included";
}

// The timer must run on while the object is off. 1.0 + 1/60 + 0.9 is about 1.92 s, still shown;
// another 0.2 s gives about 2.12 s, hidden. A timer restarted by the second enable would stand at
// only 1.1 s there and leave the object active.
TEST_F(LocWorld, LoadingEnableHidesOnceTwoSecondsAfterItsFirstFrame) {
    start(true);
    engine::SceneObject& o = e.createObject("Loading");
    o.addComponent<sdk::loadingEnable>();
    run(1.0);
    o.setActive(false);  // switched off and on again: no new timer
    e.runFrame(1.0 / 60);
    o.setActive(true);
    run(0.9);
    EXPECT_TRUE(o.activeSelf());
    run(0.2);
    EXPECT_FALSE(o.activeSelf());
    o.setActive(true);
    // Longer than the two seconds, so a second timer would have hidden the object by the end.
    run(3.0);
    EXPECT_TRUE(o.activeSelf()) << "hidden only once";
}

TEST_F(LocWorld, GuoneishowShowsTheLoadingObjectOncePerProcess) {
    start(true);
    engine::SceneObject& loading = e.createObject("Loading");
    // Starts switched off, so that finding it active later proves the widget showed it.
    loading.setActive(false);
    engine::SceneObject& first = e.createObject("First");
    first.addComponent<sdk::guoneishow>().loading = &loading;
    e.runFrame(0.1);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(loading.activeSelf());
    EXPECT_TRUE(sdk::guoneishow::hasshow);

    loading.setActive(false);  // a later scene with the same loading object
    // hasshow is static and already true, so this second widget leaves the loading object off,
    // while its own object stays visible.
    engine::SceneObject& second = e.createObject("Second");
    second.addComponent<sdk::guoneishow>().loading = &loading;
    e.runFrame(0.1);
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(loading.activeSelf());
}

TEST_F(LocWorld, GuoneishowHidesItselfAndTheLoadingObjectOverseas) {
    start(false);
    engine::SceneObject& loading = e.createObject("Loading");
    engine::SceneObject& o = e.createObject("DomesticOnly");
    o.addComponent<sdk::guoneishow>().loading = &loading;
    // This widget is given no loading object, and its own object must be hidden all the same.
    engine::SceneObject& bare = e.createObject("Bare");
    bare.addComponent<sdk::guoneishow>();
    e.runFrame(0.1);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_FALSE(bare.activeSelf());
    // Hiding overseas doesn't use up the one showing: the flag stays false.
    EXPECT_FALSE(sdk::guoneishow::hasshow);
}

TEST_F(LocWorld, MoreGamesButtonOnlyInADomesticBuildWithAPageOutsideTheApplication) {
    struct Case { bool domestic, hasMore, isApplication, kept; };
    // The first row meets all three conditions and is the only one kept. The next three each break
    // one condition, and the last breaks all three.
    for (Case c : {Case{true, true, false, true}, Case{false, true, false, false}, Case{true, false, false, false},
                   Case{true, true, true, false}, Case{false, false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.domestic) + std::to_string(c.hasMore) + std::to_string(c.isApplication));
        engine::Engine eng(types, config(data.str()));
        engine::RecordingHost h;
        eng.setHost(&h);
        auto& bridgeAd = eng.createObject("ADManager").addComponent<sdk::ADManager>();
        bridgeAd.Locale_area = c.domestic ? sdk::gnhw::CN : sdk::gnhw::EN;
        bridgeAd.hasMore = c.hasMore;
        bridgeAd.isApplication = c.isApplication;
        eng.runFrame(0.1);
        engine::SceneObject& more = eng.createObject("More");
        auto& ms = more.addComponent<sdk::MoreScript>();
        engine::SceneObject& privacy = eng.createObject("Privacy");
        auto& ys = privacy.addComponent<sdk::YszcScripte>();
        eng.runFrame(0.1);
        EXPECT_EQ(more.activeSelf(), c.kept);
        // The privacy button depends on the domestic build alone, whatever the other two settings
        // are.
        EXPECT_EQ(privacy.activeSelf(), c.domestic);
        // The click methods are called directly, even where the button has just been hidden. One
        // host call each in every case shows that they don't look at the visibility again.
        ms.clickMore();
        ys.clickMore();
        EXPECT_EQ(h.count("more"), 1);
        EXPECT_EQ(h.count("yszc"), 1);
    }
}

// With no bridge to ask, each widget must log an error that carries its name and leave its object
// active, instead of hiding it as a precaution.
TEST_F(LocWorld, WidgetsWithoutABridgeLogAndLeaveTheirObjectsAsTheSceneHasThem) {
    engine::SceneObject& more = e.createObject("More");
    more.addComponent<sdk::MoreScript>();
    engine::SceneObject& adOnly = e.createObject("AdOnly");
    adOnly.addComponent<sdk::ADGGType>();
    engine::SceneObject& shown = e.createObject("Shown");
    shown.addComponent<sdk::guoneishow>();
    // Long enough for the delayed check of ADGGType to have run, so its object is active by
    // decision and not because the check was still to come.
    run(0.1);
    EXPECT_TRUE(more.activeSelf());
    EXPECT_TRUE(adOnly.activeSelf());
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_TRUE(errorContaining("MoreScript"));
    EXPECT_TRUE(errorContaining("ADGGType"));
    EXPECT_TRUE(errorContaining("guoneishow"));
}

}  // namespace
}  // namespace loctest
