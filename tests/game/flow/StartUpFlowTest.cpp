// The start-up flow: the splash timer, GameInit's early load and the keep-one rule of
// DontDestroy.
#include "engine/core/Object.h"
#include "game/flow/GameInit.h"
#include "game/progress/ProgressFixture.h"

namespace gametest {
namespace {

using game::StaticNameController;

const char* kStartUp = R"([{"name": "Splash", "components": [{"type": "Splash"}]}])";
const char* kLevel = R"([{"name": "Level"}])";

using SplashTest = ProgressTest;

TEST_F(SplashTest, TheLevelFollowsTwoSecondsOfGameClockAfterEachStartUp) {
    setScenes({kStartUp, kLevel});
    ASSERT_TRUE(e->loadSceneNow(0));
    runSeconds(1.9);
    EXPECT_EQ(e->currentScene(), 0);
    runSeconds(0.2);
    EXPECT_EQ(e->currentScene(), 1);
    // A restart passes through the start-up scene again.
    e->requestSceneLoad(0);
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
    runSeconds(3.9);
    EXPECT_EQ(e->currentScene(), 0);
    runSeconds(0.2);
    EXPECT_EQ(e->currentScene(), 1);
}

TEST_F(ProgressTest, GameInitBeforeTheFileExistsLogsOnceAndChangesNothing) {
    setScenes({R"([
      {"name": "Init", "components": [{"type": "GameInit", "StateNameController": {"ref": "Settings"}}]},
      {"name": "Settings", "components": [{"type": "StateNameController", "wins": 3}]}
    ])"});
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
    writeSave(bytesOf({0x05, 0, 0, 0, 0x02, 0, 0, 0}));
    auto& settings = e->createObject("Settings");
    auto& c = settings.addComponent<game::StateNameController>();
    settings.setActive(false);  // its own start-up load stays out of the way
    auto& init = e->createObject("Init").addComponent<game::GameInit>();
    init.StateNameController = &c;
    e->runFrame(0.05);
    EXPECT_EQ(c.wins, 5);
    EXPECT_EQ(c.xmaswins, 2);
    EXPECT_EQ(log->count("GAME DATA LOADED!"), 1);
}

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
    engine::Ref<engine::SceneObject> keeper = e->find("Keeper");
    engine::Ref<engine::SceneObject> music = e->find("Music");
    ASSERT_TRUE(keeper && music);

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
    engine::Ref<engine::SceneObject> first = e->roots().front();
    e->runFrame(0.05);
    ASSERT_TRUE(e->loadSceneNow(1));
    EXPECT_EQ(objectsNamed("Keeper"), 1);
    EXPECT_TRUE(first);
}

}  // namespace
}  // namespace gametest
