// Leaving the game: the host's exit hand-shake and the desktop's quit both save the progress and
// end the platform loop, in the start-up scene and in the level; without a bridge the desktop
// still saves and quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ExitPath.h"
#include "app/GameSetup.h"
#include "app/Host.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MessageQueue.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StaticNameController.h"

namespace fs = std::filesystem;

namespace {

class ExitPath : public ::testing::Test {
protected:
    // The process id and the test name keep the folders of parallel runs and of different tests
    // apart; clearing it first removes saves left by a run that was cut short.
    ExitPath() : data_(fs::temp_directory_path() / ("grimby_exit_" + std::to_string(::getpid()) + "_" + name())) {
        fs::remove_all(data_);
        fs::create_directories(data_);
        options_.dataDir = data_.string();
        make();
        // These statics outlive a game, so they are reset here for each test; make() does not
        // touch them.
        game::SaveSystem::resetPath();
        game::StaticNameController::resetStatics();
        game::FirstLaunchCheck::resetStatics();
    }
    ~ExitPath() override {
        // The capture is attached to the log of the engine inside setup_, so it goes first, and
        // the data folder goes last, once no game is left to use it.
        log_.reset();
        setup_.reset();
        fs::remove_all(data_);
    }
    static std::string name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    engine::Engine& e() { return setup_->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().runFrame(1.0 / 60);
    }
    // A fresh game, as a new process starts one.
    void make() {
        log_.reset();
        setup_ = std::make_unique<app::GameSetup>(options_);
        setup_->setHost(app::makeSimulatedHost(e(), options_));
        // Attached before start(), so lines logged during start-up are captured too.
        log_ = std::make_unique<engine::LogCapture>(e().log());
    }
    bool logged(const std::string& text) { return log_->contains(text); }
    fs::path saveFile() const { return data_ / "playerstats.grimby"; }

    fs::path data_;
    app::Options options_;
    std::unique_ptr<app::GameSetup> setup_;
    std::unique_ptr<engine::LogCapture> log_;
};

TEST_F(ExitPath, TheHostsHandShakeSavesAndEndsTheLoopInEitherScene) {
    for (int scene : {0, 1}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(setup_->start());
        // Two frames stay in the start-up scene; 150 frames at 1/60 s are 2.5 s of game time,
        // enough to reach the level. The check below fails the test if either assumption stops
        // holding.
        frames(scene == 0 ? 2 : 150);
        ASSERT_EQ(e().currentScene(), scene);
        // With the old save gone, a file found afterwards must have been written by the exit.
        fs::remove(saveFile());
        EXPECT_FALSE(app::shouldQuit(e()));
        // Posting only queues the message, so a frame has to run before its effects can be
        // checked.
        e().messages().post({"ADManager", "kestraExitGame", ""});
        frames(1);
        EXPECT_TRUE(logged("==exit: saving and quitting=="));
        EXPECT_TRUE(fs::exists(saveFile())) << "the progress was saved before the game ended";
        EXPECT_TRUE(app::shouldQuit(e()));
        // The finished game already reports that it should quit, so the next scene needs a new
        // one.
        make();
    }
}

TEST_F(ExitPath, TheDesktopsQuitTakesTheSamePath) {
    ASSERT_TRUE(setup_->start());
    frames(150);
    app::quitFromPlatform(e());
    // No frame runs between the quit and these checks, so the whole path must finish inside the
    // call.
    EXPECT_TRUE(logged("==kestraExitGame=="));
    EXPECT_TRUE(logged("==exit: saving and quitting=="));
    EXPECT_TRUE(fs::exists(saveFile()));
    EXPECT_TRUE(app::shouldQuit(e()));
}

TEST_F(ExitPath, WithoutABridgeTheDesktopStillSavesAndQuits) {
    options_.scene = 1;  // the level alone, as --scene 1 starts it: no bridge, no handler
    // The constructor has already built a game with the default scene, so it is rebuilt for the
    // changed option to take effect.
    make();
    ASSERT_TRUE(setup_->start());
    frames(2);
    app::quitFromPlatform(e());
    EXPECT_TRUE(fs::exists(saveFile()));
    EXPECT_TRUE(app::shouldQuit(e()));
}

}  // namespace
