// The app going to the background, headless on the real level: the pause menu is up for the
// player's return unless an outcome or another panel holds the screen, and the save is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/Background.h"
#include "app/GameSetup.h"
#include "app/Host.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/flow/PauseManager.h"

namespace fs = std::filesystem;

namespace {

struct Background : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grimby-background-" + std::to_string(getpid()));
    std::unique_ptr<app::GameSetup> game;

    engine::Engine& e() { return game->engine(); }
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);  // the runners make the data folder; this test has none
        app::Options o;
        o.dataDir = dir.string();
        o.scene = 1;
        game = std::make_unique<app::GameSetup>(o);
        game->setHost(app::makeSimulatedHost(e(), o));
        ASSERT_TRUE(game->start());
        frames(3);
    }
    void TearDown() override {
        game.reset();
        game::PauseManager::isDead = game::PauseManager::isVictory = false;
        fs::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().runFrame(1.0 / 60);
    }
    void click(const std::string& path) {
        engine::SceneObject* o = e().findPath(path);
        ASSERT_TRUE(o) << path;
        o->getComponent<engine::Button>()->tap();
        frames(2);
    }
    bool active(const std::string& path) { return e().findPath(path)->activeInHierarchy(); }
    void play() {
        click("Canvas/BeginPanel/Play");
        click("Canvas/ContinuePanel/Continue");
        ASSERT_TRUE(active("Canvas/Controls/Pause"));
    }
    fs::path save() { return dir / "playerstats.grimby"; }
};

TEST_F(Background, WhilePlayingThePauseMenuOpensAndTheGameIsSaved) {
    play();
    fs::remove(save());
    app::enterBackground(e());
    frames(1);
    EXPECT_TRUE(active("Canvas/PauseMenu"));
    EXPECT_TRUE(e().findFirst<game::PauseManager>()->_isPaused);
    EXPECT_FALSE(active("Canvas/Controls/Joystick")) << "the menu hides the controls as the pause button does";
    EXPECT_EQ(fs::file_size(save()), 8u);

    // Going away again from the menu leaves it as it is.
    app::enterBackground(e());
    frames(1);
    EXPECT_TRUE(active("Canvas/PauseMenu"));
    click("Canvas/PauseMenu/Resume");
    EXPECT_FALSE(active("Canvas/PauseMenu"));
    EXPECT_FALSE(e().findFirst<game::PauseManager>()->_isPaused);
}

TEST_F(Background, AnOutcomeOrTheBeginPanelStaysWithoutTheMenuAndIsStillSaved) {
    // The begin panel: the game has not begun, nothing to pause.
    fs::remove(save());
    app::enterBackground(e());
    frames(1);
    EXPECT_FALSE(active("Canvas/PauseMenu"));
    EXPECT_TRUE(active("Canvas/BeginPanel"));
    EXPECT_TRUE(fs::exists(save()));

    // An outcome: its panel is what the player comes back to.
    play();
    game::PauseManager::isDead = true;
    fs::remove(save());
    app::enterBackground(e());
    frames(1);
    EXPECT_FALSE(active("Canvas/PauseMenu"));
    EXPECT_TRUE(fs::exists(save()));
}

}  // namespace
