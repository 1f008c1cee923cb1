#pragma once
// The desktop's hands on the game: pointers take the routing the phone's touches take
// (PointerRouting: host overlays, then buttons, then the joystick and look pad by half of the
// window). Keys stand in for the rest: WASD or the arrows push the joystick, E is "EKey", Space
// "Jump", left Shift and left Control the sprint and crouch keys, F or the mouse wheel the
// flashlight button.
#include <string>
#include <unordered_map>

#include "app/PointerRouting.h"
#include "engine/platform/Window.h"

namespace app {

class PlayInput {
public:
    PlayInput(engine::Engine& engine, engine::HostOverlayView* overlay) : engine_(engine), pointers_(engine, overlay) {}

    // Screen size in pixels, for the halves and the overlays.
    void setScreen(engine::Vec2 size) { pointers_.setScreen(size); }
    void handle(const engine::platform::InputEvent& e);
    // After a scene load the objects pointers held are gone; forget them.
    void releaseAll();
    bool quitRequested() const { return quit_; }

private:
    void key(const std::string& name, bool down, bool repeat);
    void pushJoystick();
    void toggleFlashlight();

    engine::Engine& engine_;
    PointerRouting pointers_;
    std::unordered_map<std::string, bool> keys_;
    bool quit_ = false;
};

}  // namespace app
