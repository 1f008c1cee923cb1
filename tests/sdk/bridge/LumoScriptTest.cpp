// The once-a-day game-centre reward: which day counts as taken, and the reward step.
#include "BridgeFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "sdk/LumoScript.h"

using sdk::ADManager;
using sdk::LocalDate;
using sdk::LumoScript;

namespace sdktest {
namespace {

// The objects a test inspects, next to the script that switches them.
struct Panel {
    engine::SceneObject *layer, *btn1, *btn2;
    LumoScript* script;
};

Panel makePanel(engine::Engine& e, LocalDate today) {
    engine::SceneObject& root = e.createObject("GameCenter");
    Panel p{&e.createObject("Dialog", &root), &e.createObject("Btn1", &root), &e.createObject("Btn2", &root), nullptr};
    // The dialog and the first button start hidden, so a test that later finds them active knows
    // that the script did it.
    p.layer->setActive(false);
    p.btn1->setActive(false);
    p.script = &root.addComponent<LumoScript>();
    p.script->gamecenterLayer = p.layer;
    p.script->btn1 = p.btn1;
    p.script->btn2 = p.btn2;
    // Replaces the real date with a fixed one, captured by value so that it outlives this call.
    p.script->localClock = [today] { return today; };
    return p;
}

// A stored full date decides alone: day 14 with 20240314 does not block 14 April 2024. The day of
// the month counts only when no date is stored, so a lone 14 still hides the offer on any 14th.
TEST_F(BridgeTest, TheOfferShowsUnlessTodaysRewardWasTaken) {
    struct Case {
        const char* name;
        int storedDay;   // 0: absent
        int storedDate;  // 0: absent
        LocalDate today;
        bool shown;
    };
    const Case cases[] = {
        {"never taken", 0, 0, {2024, 4, 14}, true},
        {"older install, other day", 5, 0, {2024, 4, 14}, true},
        {"older install, same day of the month", 14, 0, {2024, 4, 14}, false},
        {"same day of a later month", 14, 20240314, {2024, 4, 14}, true},
        {"same date", 14, 20240414, {2024, 4, 14}, false},
        {"31st then the 1st", 31, 20240131, {2024, 2, 1}, true},
        {"same day of a later year", 14, 20230414, {2024, 4, 14}, true},
    };
    for (const Case& c : cases) {
        engine::Engine eng(types);
        engine::LogCapture lines(eng.log());
        // Zero leaves the key out of the store altogether; the script then logs the day as 0,
        // which the last check relies on.
        if (c.storedDay) eng.store().set(LumoScript::kDayKey, c.storedDay);
        if (c.storedDate) eng.store().set(LumoScript::kDateKey, c.storedDate);
        Panel p = makePanel(eng, c.today);
        // Starts the button in the opposite state, so that both outcomes need the script to change
        // it.
        p.btn1->setActive(!c.shown);
        eng.runFrame(0.1);
        EXPECT_EQ(p.btn1->activeSelf(), c.shown) << c.name;
        EXPECT_TRUE(lines.contains("=======recourdday:" + std::to_string(c.storedDay))) << c.name;
    }
}

// The build is English, yet the reward toast is expected in Chinese: this text does not follow the
// region.
TEST_F(BridgeTest, TheRewardStepHidesTheOfferToastsInChineseAndStoresTheDate) {
    startBridge(1, sdk::gnhw::EN);
    Panel p = makePanel(e, {2024, 3, 14});
    e.runFrame(0.1);
    ASSERT_TRUE(p.btn1->activeSelf());
    p.script->clickbtn();
    EXPECT_TRUE(p.layer->activeSelf());

    // Opening only sends the request. The reward waits for the success message, which is why the
    // store and the button are checked before it is posted.
    p.script->open();
    EXPECT_EQ(host.texts().back(), "enterLumoGameCenter");
    e.runFrame(0.1);
    EXPECT_FALSE(e.store().has(LumoScript::kDayKey));  // no success yet: nothing stored
    EXPECT_TRUE(p.btn1->activeSelf());

    e.messages().post({"ADManager", "enterLumoGameCenterSucccess", ""});
    e.runFrame(0.1);
    EXPECT_TRUE(log.contains(" == enter=="));
    EXPECT_FALSE(p.btn1->activeSelf());
    EXPECT_FALSE(p.btn2->activeSelf());
    EXPECT_EQ(host.texts().back(), "androidToast 恭喜获得奖励");
    EXPECT_EQ(e.store().get(LumoScript::kDayKey), 14);
    // Year, month and day as one decimal number: 2024 × 10000 + 3 × 100 + 14.
    EXPECT_EQ(e.store().get(LumoScript::kDateKey), 20240314);
}

// Three launches share one data folder. 14 March offers and stores, 14 April offers again and
// stores, and the second launch on 14 April finds its own date and hides the button.
TEST_F(BridgeTest, ARewardOnThe14thDoesNotHideTheOfferAMonthLater) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "grimby-lumo-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so from here on `dir` holds the name of the folder it
    // created.
    ASSERT_TRUE(::mkdtemp(dir.data()));
    engine::EngineConfig config;
    config.dataDir = dir;
    for (auto [today, shownAtStart] : {std::pair{LocalDate{2024, 3, 14}, true}, std::pair{LocalDate{2024, 4, 14}, true},
                                       std::pair{LocalDate{2024, 4, 14}, false}}) {
        // Lives for one pass of the loop, so the next launch can know the date only from what was
        // kept in the data folder.
        engine::Engine eng(types, config);  // a launch of the app
        engine::RecordingHost h;
        h.answer("getGGtype", 1);
        eng.setHost(&h);
        eng.createObject("ADManager").addComponent<ADManager>().Locale_area = sdk::gnhw::CN;
        Panel p = makePanel(eng, today);
        eng.runFrame(0.1);
        EXPECT_EQ(p.btn1->activeSelf(), shownAtStart) << today.number();
        if (shownAtStart) {
            p.script->open();
            eng.messages().post({"ADManager", "enterLumoGameCenterSucccess", ""});
            eng.runFrame(0.1);
        }
    }
    // Reached even after a mismatch, because EXPECT checks do not end the test.
    fs::remove_all(dir);
}

TEST_F(BridgeTest, APanelGoneBeforeTheGameCentreAnswersStoresNothing) {
    startBridge(1);
    Panel p = makePanel(e, {2024, 3, 14});
    e.runFrame(0.1);
    p.script->open();
    // Destroyed between the request and its answer. The frame after it completes the removal
    // before the message is posted, so the bridge answers for a script that no longer exists.
    e.destroy(p.script->object());
    e.runFrame(0.1);
    e.messages().post({"ADManager", "enterLumoGameCenterSucccess", ""});
    e.runFrame(0.1);
    EXPECT_FALSE(e.store().has(LumoScript::kDayKey));
    EXPECT_FALSE(log.contains(" == enter=="));
}

}  // namespace
}  // namespace sdktest
