#pragma once
// What the desktop adds to the phone's controls: the mouse looks while the game is played
// (the pointer is captured then, and let go whenever a menu, panel or overlay is up), Escape
// opens and closes the pause menu, and quitting asks first. It sees the window's events before
// the pointer routing does and keeps the ones that are its own.
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/HostOverlayView.h"

namespace engine {
class Engine;
}

namespace app {

class DesktopControls {
public:
    static constexpr const char* kPauseButton = "Canvas/Controls/Pause";
    static constexpr const char* kPauseMenu = "Canvas/PauseMenu";
    static constexpr const char* kResumeButton = "Canvas/PauseMenu/Resume";
    static constexpr const char* kInteractButton = "Canvas/Controls/Interact";

    DesktopControls(engine::Engine& engine, const engine::HostOverlayView* overlay) : engine_(engine), overlay_(overlay) {}

    // True when the event was taken here and the pointer routing must not see it.
    bool take(const engine::platform::InputEvent& e, engine::Vec2 screen);

    // Whether the mouse looks now: the look pad is up and nothing lies over the game.
    bool mouseLooks() const;
    // Keeps the relative-mouse state of `window` in step with mouseLooks().
    void captureFor(engine::platform::Window& window);

    bool confirmOpen() const { return confirm_; }
    bool quit() const { return quit_; }

    // The quit question, drawn over everything while it is open.
    void appendDraws(engine::Vec2 screen, std::vector<engine::OverlayDraw>& out) const;
    struct Box {
        float x, y, w, h;
        bool contains(engine::Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    static Box quitButton(engine::Vec2 screen);
    static Box stayButton(engine::Vec2 screen);

    // The desktop's key on the interact prompt: "E" on the on-screen interact button of a
    // freshly loaded level (nothing happens in a scene without one, or a second time).
    void labelInteract();

private:
    void escape();
    void askToQuit();
    bool click(const char* path);

    engine::Engine& engine_;
    const engine::HostOverlayView* overlay_;
    bool confirm_ = false;
    bool quit_ = false;
    bool captured_ = false;
};

}  // namespace app
