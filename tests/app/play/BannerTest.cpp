// The banner on the real scenes: while it shows, the level's interface lays out above it and a
// touch on it never reaches the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/GameSetup.h"
#include "app/Host.h"
#include "app/PlayInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace fs = std::filesystem;
using engine::platform::InputEvent;

namespace {

// The process id in the folder name keeps test processes running side by side out of each other's
// saves.
struct Banner : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grimby-banner-test-" + std::to_string(getpid()));
    std::unique_ptr<app::GameSetup> game;

    // Builds the game for the channel on a simulated host and runs it until scene 1 is current.
    // The returned engine belongs to game, so the reference holds only until TearDown or another
    // start.
    engine::Engine& start(int channel) {
        fs::remove_all(dir);
        app::Options o;
        o.channel = channel;
        o.dataDir = dir.string();
        game = std::make_unique<app::GameSetup>(o);
        game->setHost(app::makeSimulatedHost(game->engine(), o));
        EXPECT_TRUE(game->start());
        engine::Engine& e = game->engine();
        // The cap of 200 frames, about 3.3 s of game time, turns a splash that never ends into a
        // failed expectation below instead of a hang.
        for (int i = 0; i < 200 && e.currentScene() != 1; ++i) e.runFrame(1.0 / 60);  // past the splash
        e.runFrame(1.0 / 60);
        EXPECT_EQ(e.currentScene(), 1);
        return e;
    }
    // The game goes before its folder, so nothing it still holds or writes there outlives the
    // removal. The error code keeps a failed removal from throwing.
    void TearDown() override {
        game.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Takes the smallest y of the four corners, y counting up from the screen's bottom edge. A
    // path that is missing or has no RectTransform gives -1, which falls short of a shown banner's
    // height and so fails that comparison.
    static float bottomOf(engine::Engine& e, const char* path) {
        engine::SceneObject* o = e.findPath(path);
        auto* rt = o ? o->getComponent<engine::RectTransform>() : nullptr;
        if (!rt) return -1;
        auto c = rt->worldCorners();
        float y = c[0].y;
        for (const auto& p : c) y = std::min(y, p.y);
        return y;
    }
    static InputEvent pointer(InputEvent::Kind kind, engine::Vec2 at) {
        InputEvent ev;
        ev.kind = kind;
        ev.position = at;
        return ev;
    }
};

const char* const kLowest[] = {"Canvas/BeginPanel/Privacy", "Canvas/PauseMenu/Restart", "Canvas/Controls/Sprint",
                               "Canvas/Controls/Joystick"};

TEST_F(Banner, TheInterfaceLaysOutAboveAShownBanner) {
    engine::Engine& e = start(1);
    const float covered = e.system<engine::UiSystem>().coveredBottom;
    ASSERT_GT(covered, 50) << "the bridge asked for the banner at its first frame";
    for (const char* path : kLowest) {
        SCOPED_TRACE(path);
        // Half a pixel of slack absorbs rounding in the layout: with 60 covered, a bottom at 59.5
        // still passes.
        EXPECT_GE(bottomOf(e, path), covered - 0.5f);
    }
    // The stamina bar the controller draws for itself sits above it too.
    EXPECT_GE(bottomOf(e, "Player/Head/Camera/AutoCrosshair/StaminaMeter"), covered - 0.5f);
}

TEST_F(Banner, WithoutAdsNothingIsCoveredAndTheInterfaceUsesTheWholeScreen) {
    engine::Engine& e = start(0);
    EXPECT_EQ(e.system<engine::UiSystem>().coveredBottom, 0);
    EXPECT_LT(bottomOf(e, "Canvas/PauseMenu/Restart"), 50) << "down at the bottom edge";
}

TEST_F(Banner, ATouchOnTheBannerNeverReachesTheGame) {
    engine::Engine& e = start(1);
    const float covered = e.system<engine::UiSystem>().coveredBottom;
    auto* stick = e.findFirst<kits::FloatingJoystick>(true);
    auto* pad = e.findFirst<kits::TouchPad>(true);
    ASSERT_TRUE(stick && pad);
    // Play the game up to the controls.
    e.findPath("Canvas/BeginPanel")->setActive(false);
    for (engine::Component* c : e.findByTypeName("GAmeManger")) e.callMethod(c->object(), "ContinuetoPlay", engine::Arg{});
    e.runFrame(1.0 / 60);
    ASSERT_TRUE(stick->isActiveAndEnabled());

    app::PlayInput input(e, nullptr);
    input.setScreen(engine::screenSizeOf(e));
    struct Case {
        const char* what;
        engine::Vec2 at;
        bool reaches;
    };
    const engine::Vec2 screen = engine::screenSizeOf(e);
    // The heights follow the banner's own: with 60 covered, the touches land at y 30, inside it,
    // and y 80, clear of it. Both halves are tried because either control may take the touch.
    const Case cases[] = {
        {"on the banner, left half", {screen.x * 0.2f, covered * 0.5f}, false},
        {"on the banner, right half", {screen.x * 0.6f, covered * 0.5f}, false},
        {"just above it, left half", {screen.x * 0.2f, covered + 20}, true},
        {"just above it, right half", {screen.x * 0.6f, covered + 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.handle(pointer(InputEvent::Kind::PointerDown, c.at));
        EXPECT_EQ(stick->touched() || pad->touched(), c.reaches);
        // Lifting the pointer and running a frame ends this touch, so a control still held cannot
        // answer for the next case.
        input.handle(pointer(InputEvent::Kind::PointerUp, c.at));
        e.runFrame(1.0 / 60);
    }
}

}  // namespace
