// The start-up flow: the splash timer, the once-per-process launch settings with their
// real-time window, GameInit's early load, the keep-one rule of DontDestroy and the splash
// screen switch.
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/flow/GameInit.h"
#include "game/flow/SplashScreenManager.h"
#include "game/progress/ProgressFixture.h"

namespace gametest {
namespace {

using game::FirstLaunchCheck;
using game::StaticNameController;

// Feeds small scenes written as JSON to the engine, runs frames and checks the current scene, the
// static values, the log and the surviving objects. A scene's index is its place in setScenes;
// loadSceneNow builds it, and a frame must follow before its components have done their first
// step. StaticNameController and FirstLaunchCheck keep static values that outlast a scene, so
// tests overwrite them to see whether a step runs again.
const char* kStartUp = R"([{"name": "Splash", "components": [{"type": "Splash"}]}])";
const char* kLevel = R"([{"name": "Level"}])";

using SplashTest = ProgressTest;

TEST_F(SplashTest, TheLevelFollowsTwoSecondsOfGameClockAfterEachStartUp) {
    setScenes({kStartUp, kLevel});
    ASSERT_TRUE(e->loadSceneNow(0));
    // The two waits straddle the limit: 1.9 s is short of two seconds, 2.1 s is past it.
    runSeconds(1.9);
    EXPECT_EQ(e->currentScene(), 0);
    runSeconds(0.2);
    EXPECT_EQ(e->currentScene(), 1);
    // A restart passes through the start-up scene again.
    e->requestSceneLoad(0);
    // The request is carried out by this frame, and the wait starts from nothing: even counting
    // this 0.05 s, 1.9 s more makes 1.95.
    e->runFrame(0.05);
    EXPECT_EQ(e->currentScene(), 0);
    runSeconds(1.9);
    EXPECT_EQ(e->currentScene(), 0);
    runSeconds(0.2);
    EXPECT_EQ(e->currentScene(), 1);
}

TEST_F(SplashTest, TheWaitRunsOnTheGameClock) {
    setScenes({kStartUp, kLevel});
    ASSERT_TRUE(e->loadSceneNow(0));
    e->clock().setTimeScale(0.5f);
    // At half speed 3.9 s of real time is 1.95 s on the game clock, and 4.1 s is 2.05.
    runSeconds(3.9);
    EXPECT_EQ(e->currentScene(), 0);
    runSeconds(0.2);
    EXPECT_EQ(e->currentScene(), 1);
}

const char* kLaunchScene = R"([
  {"name": "Settings", "components": [{"type": "StateNameController"}]},
  {"name": "Launch", "components": [{"type": "FirstLaunchCheck", "stateNameController": {"ref": "Settings"}}]}
])";

class FirstLaunchTest : public ProgressTest {
protected:
    void SetUp() override { setScenes({kLaunchScene, kLevel}); }
    // Loads the launch scene and runs its first frame; the count of saves it made.
    int enterLaunchScene() {
        EXPECT_TRUE(e->loadSceneNow(0));
        // Cleared after the load and before the frame, so the count returned covers the saves of
        // that one frame.
        log->clear();
        e->runFrame(0.05);
        return log->count("GAME SAVED");
    }
    // Looked up afresh at each call, because a reload builds a new controller and a kept reference
    // would point at the old one. It needs a scene with a controller to be loaded, as the result
    // is dereferenced unchecked.
    game::StateNameController& controller() { return *e->findFirst<game::StateNameController>(); }
};

TEST_F(FirstLaunchTest, TheFirstStepSetsTheLaunchSensitivityAndSaves) {
    EXPECT_EQ(enterLaunchScene(), 2);  // the controller's first save, then the launch step's
    EXPECT_EQ(controller().playerMouseSensitivity, 6.5f);
    EXPECT_EQ(StaticNameController::SENS, 6.5f);
    EXPECT_TRUE(FirstLaunchCheck::firstLaunch);
}

TEST_F(FirstLaunchTest, ThreeSecondsOfRealTimeCloseTheWindowEvenWithTheGameClockStopped) {
    enterLaunchScene();
    e->clock().setTimeScale(0);
    // With the frame in enterLaunchScene this makes 2.95 s, and the next wait 3.15 s. The game
    // clock stands at zero speed, so a timer running on it would never get there.
    runSeconds(2.9);
    EXPECT_TRUE(FirstLaunchCheck::firstLaunch);
    runSeconds(0.2);
    EXPECT_FALSE(FirstLaunchCheck::firstLaunch);

    // Later loads of the scene change nothing.
    e->clock().setTimeScale(1);
    // A value the launch step does not use: if the step ran again, SENS would be back at 6.5.
    StaticNameController::SENS = 1;
    EXPECT_EQ(enterLaunchScene(), 0);
    EXPECT_EQ(StaticNameController::SENS, 1.0f);
    // Neither the launch step's 6.5 nor the 1 put into SENS has reached the new controller.
    EXPECT_EQ(controller().playerMouseSensitivity, 6.0f);
}

TEST_F(FirstLaunchTest, LeavingWithinTheWindowRepeatsTheStepAtTheNextLoad) {
    enterLaunchScene();
    runSeconds(1);
    StaticNameController::SENS = 1;
    // One save instead of the two of the first entry; SENS going back to 6.5 shows that the launch
    // step ran again.
    EXPECT_EQ(enterLaunchScene(), 1);  // reloaded within the window
    EXPECT_EQ(StaticNameController::SENS, 6.5f);

    // Leaving ends the timer unfinished: the flag stays set however long the level runs.
    runSeconds(1);
    e->requestSceneLoad(1);
    // Far more than three seconds, so a timer that outlived its scene would have cleared the flag
    // by now.
    runSeconds(10);
    ASSERT_EQ(e->currentScene(), 1);
    EXPECT_TRUE(FirstLaunchCheck::firstLaunch);
    StaticNameController::SENS = 1;
    EXPECT_EQ(enterLaunchScene(), 1);
    EXPECT_EQ(StaticNameController::SENS, 6.5f);
    // The window is counted anew from the last load; the seconds spent before do not add to it.
    runSeconds(3.1);
    EXPECT_FALSE(FirstLaunchCheck::firstLaunch);
}

TEST_F(FirstLaunchTest, AMissingControllerEndsTheStepWithAnErrorLine) {
    // Replaces the scenes from SetUp with one whose check has no controller reference. SENS still
    // at zero below shows the step ended before it set the sensitivity.
    setScenes({R"([{"name": "Launch", "components": [{"type": "FirstLaunchCheck"}]}])"});
    enterLaunchScene();
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(StaticNameController::SENS, 0.0f);
    e->runFrame(0.05);  // the next frame runs normally
}

TEST_F(ProgressTest, GameInitBeforeTheFileExistsLogsOnceAndChangesNothing) {
    setScenes({R"([
      {"name": "Init", "components": [{"type": "GameInit", "StateNameController": {"ref": "Settings"}}]},
      {"name": "Settings", "components": [{"type": "StateNameController", "wins": 3}]}
    ])"});
    // The static and the component both hold 3, so a load that wrote zeros or defaults over either
    // would show. Init is listed ahead of Settings in the scene, and its load has to find no file,
    // though the controller writes one in the same frame.
    StaticNameController::WIN = 3;
    ASSERT_TRUE(e->loadSceneNow(0));
    e->runFrame(0.05);
    EXPECT_EQ(log->count("Playerdata not found in " + savePath()), 1);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(log->count("GAME DATA LOADED!"), 0);
    EXPECT_EQ(e->findFirst<game::StateNameController>()->wins, 3);
    EXPECT_EQ(StaticNameController::WIN, 3);
    EXPECT_EQ(readAll(savePath()), bytesOf({0x03, 0, 0, 0, 0, 0, 0, 0}));  // the controller's first save
}

TEST_F(ProgressTest, GameInitLoadsTheSavedCountersOnCreation) {
    // Two four-byte numbers, low byte first: the checks below read them back as wins 5 and
    // xmaswins 2.
    writeSave(bytesOf({0x05, 0, 0, 0, 0x02, 0, 0, 0}));
    auto& settings = e->createObject("Settings");
    auto& c = settings.addComponent<game::StateNameController>();
    settings.setActive(false);  // its own start-up load stays out of the way
    auto& init = e->createObject("Init").addComponent<game::GameInit>();
    init.StateNameController = &c;
    e->runFrame(0.05);
    // The values arrive although the controller's object is inactive: GameInit reaches it through
    // the reference.
    EXPECT_EQ(c.wins, 5);
    EXPECT_EQ(c.xmaswins, 2);
    EXPECT_EQ(log->count("GAME DATA LOADED!"), 1);
}

// The two scenes share the name Keeper, and each has one name of its own, so a load brings both a
// duplicate and an object that must be left alone.
const char* kKeepersA = R"([
  {"name": "Keeper", "components": [{"type": "DontDestroy"}]},
  {"name": "Music", "components": [{"type": "DontDestroy"}]}
])";
const char* kKeepersB = R"([
  {"name": "Keeper", "components": [{"type": "DontDestroy"}]},
  {"name": "Lights", "components": [{"type": "DontDestroy"}]}
])";

TEST_F(ProgressTest, DontDestroyKeepsTheFirstObjectOfEachName) {
    setScenes({kKeepersA, kKeepersB});
    ASSERT_TRUE(e->loadSceneNow(0));
    e->runFrame(0.05);
    // A Ref can be tested for whether its object still exists, which a plain pointer could not
    // tell after a removal.
    engine::Ref<engine::SceneObject> keeper = e->find("Keeper");
    engine::Ref<engine::SceneObject> music = e->find("Music");
    ASSERT_TRUE(keeper && music);

    // Scene 1 brings a second Keeper and the first Lights; going back to scene 0 brings copies of
    // Keeper and Music. After either load one of each name must remain, and Keeper and Music must
    // be the very objects from the start.
    for (int index : {1, 0}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(e->loadSceneNow(index));
        e->runFrame(0.05);
        e->runFrame(0.05);
        EXPECT_EQ(objectsNamed("Keeper"), 1);
        EXPECT_EQ(objectsNamed("Music"), 1);
        EXPECT_EQ(objectsNamed("Lights"), 1);
        EXPECT_EQ(e->find("Keeper"), keeper.get());
        EXPECT_EQ(e->find("Music"), music.get());
    }
}

TEST_F(ProgressTest, DontDestroyCopiesArrivingTogetherLeaveTheFirstOne) {
    setScenes({R"([
      {"name": "Keeper", "components": [{"type": "DontDestroy"}]},
      {"name": "Keeper", "components": [{"type": "DontDestroy"}]},
      {"name": "Keeper", "components": [{"type": "DontDestroy"}]}
    ])", kLevel});
    ASSERT_TRUE(e->loadSceneNow(0));
    // Three equal names start in the same frame, so a rule that removes any object with a namesake
    // would leave none. Loading the level then shows that the one left is the first and that it
    // outlives its scene.
    engine::Ref<engine::SceneObject> first = e->roots().front();
    e->runFrame(0.05);
    ASSERT_TRUE(e->loadSceneNow(1));
    EXPECT_EQ(objectsNamed("Keeper"), 1);
    EXPECT_TRUE(first);
}

class SplashScreenTest : public ProgressTest {
protected:
    // The manager is created here but takes its step in the first frame, so a test can still set
    // disableSplashScreen or swap a panel before calling runFrame.
    SplashScreenTest() {
        engine::registerAnimTypes(types);
        e->addSystem<engine::AnimSystem>();
        auto make = [&](const char* name, const char* state) -> engine::SceneObject& {
            auto& o = e->createObject(name);
            // One state per panel, named as the skipping path plays it there. An empty name from
            // stateOf means nothing was played.
            engine::AnimState s;
            s.name = state;
            s.length = 0.5f;
            o.addComponent<engine::Animator>().states.push_back(s);
            o.setActive(false);
            return o;
        };
        splash = &make("Splash Screen", "Splash Out");
        panels = &make("Main Panels", "Splash Disabled");
        home = &make("Home Panel", "Panel In");
        manager = &e->createObject("Menu").addComponent<game::SplashScreenManager>();
        manager->splashScreen = splash;
        manager->mainPanels = panels;
        manager->homePanel = home;
    }
    // The object must have an Animator, since the result of getComponent is used unchecked.
    static std::string stateOf(engine::SceneObject* o) { return o->getComponent<engine::Animator>()->currentState(); }

    engine::SceneObject *splash, *panels, *home;
    game::SplashScreenManager* manager;
};

TEST_F(SplashScreenTest, SkippingPlaysTheSplashOutAndBringsInThePanels) {
    manager->disableSplashScreen = true;
    e->runFrame(0.05);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_TRUE(panels->activeSelf());
    EXPECT_EQ(stateOf(splash), "Splash Out");
    EXPECT_EQ(stateOf(panels), "Splash Disabled");
    EXPECT_EQ(stateOf(home), "Panel In");
    EXPECT_EQ(manager->homePanelAnimator.get(), home->getComponent<engine::Animator>());
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SplashScreenTest, NotSkippingOnlyShowsTheSplashScreen) {
    e->runFrame(0.05);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(panels->activeSelf());
    EXPECT_EQ(stateOf(splash), "");
    EXPECT_EQ(stateOf(home), "");
    // The animator reference stays unset because it is looked up on the skipping path.
    EXPECT_FALSE(manager->splashScreenAnimator.isSet());
}

TEST_F(SplashScreenTest, APanelWithoutAnimationControllerEndsTheStepWithAnErrorLine) {
    manager->homePanel = &e->createObject("Bare Panel");
    manager->disableSplashScreen = true;
    e->runFrame(0.05);
    // The main panels were already playing when the step ended at the home panel, so what comes
    // before the missing Animator keeps its effect.
    EXPECT_EQ(stateOf(panels), "Splash Disabled");
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(SplashScreenTest, OnSceneLoadedCopiesTheSkipFlag) {
    auto& check = e->createObject("Launch").addComponent<FirstLaunchCheck>();
    check.splashScreenManager = manager;
    for (bool flag : {true, false}) {
        StaticNameController::SHOWSPLASH = flag;
        // Starts from the opposite value, so a call that did nothing would fail in both rounds.
        manager->disableSplashScreen = !flag;
        ASSERT_TRUE(e->callMethod(check.object(), "OnSceneLoaded", engine::Arg{}));
        EXPECT_EQ(manager->disableSplashScreen, flag);
    }
}

}  // namespace
}  // namespace gametest
