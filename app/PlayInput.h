#pragma once
// The desktop's hands on the game: pointers go first to the host's full-screen overlays, then
// to the topmost interface button under them (interface Button or on-screen ControlButton),
// and otherwise to the on-screen controls by half of the window — the left half is the
// floating joystick, the right half the look pad. Keys stand in for the rest: WASD or the
// arrows push the joystick, E is "EKey", Space "Jump", left Shift and left Control the sprint
// and crouch keys, F or the mouse wheel the flashlight button.
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/platform/Window.h"

namespace engine {
class Engine;
class Button;
class HostOverlayView;
}  // namespace engine
namespace kits {
class ControlButton;
class FloatingJoystick;
class TouchPad;
}  // namespace kits

namespace app {

class PlayInput {
public:
    PlayInput(engine::Engine& engine, engine::HostOverlayView* overlay) : engine_(engine), overlay_(overlay) {}

    // Screen size in pixels, for the halves and the overlays.
    void setScreen(engine::Vec2 size) { screen_ = size; }
    void handle(const engine::platform::InputEvent& e);
    // After a scene load the objects pointers held are gone; forget them.
    void releaseAll();
    bool quitRequested() const { return quit_; }

private:
    struct Held {
        engine::Ref<engine::Button> button;
        engine::Ref<kits::ControlButton> control;
        engine::Ref<kits::FloatingJoystick> joystick;
        engine::Ref<kits::TouchPad> pad;
        bool overlay = false;
    };
    void pointerDown(int id, engine::Vec2 p);
    void pointerMove(int id, engine::Vec2 p);
    void pointerUp(int id, engine::Vec2 p);
    void key(const std::string& name, bool down, bool repeat);
    void pushJoystick();
    void toggleFlashlight();

    engine::Engine& engine_;
    engine::HostOverlayView* overlay_;
    engine::Vec2 screen_{1280, 720};
    std::unordered_map<int, Held> held_;
    std::unordered_map<std::string, bool> keys_;
    bool keysMovedJoystick_ = false;
    bool quit_ = false;
};

}  // namespace app
