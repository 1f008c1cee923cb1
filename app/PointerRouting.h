#pragma once
// Where a finger or the mouse goes, the same on the desktop and on a phone: first to the host's
// full-screen overlays (when there are any) and the strip its banner covers (those touches are
// the host's, never the game's), then to the topmost interface button under it
// (interface Button or on-screen ControlButton), and otherwise to the on-screen controls by half
// of the screen — the left half floats the joystick, the right half is the look pad. Each
// pointer keeps what it pressed until it lifts, so several fingers play at once.
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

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

class PointerRouting {
public:
    // `overlay` may be null (the phone's host draws its own views).
    PointerRouting(engine::Engine& engine, engine::HostOverlayView* overlay) : engine_(engine), overlay_(overlay) {}

    // Screen size in pixels, for the halves and the overlays.
    void setScreen(engine::Vec2 size) { screen_ = size; }
    engine::Vec2 screen() const { return screen_; }

    // Positions in screen pixels, origin lower-left, y up. `id` tells pointers apart; a down on
    // an id that is already down ends its old press first (a lost release).
    void down(int id, engine::Vec2 p);
    void move(int id, engine::Vec2 p);
    // A button clicks only when the pointer is let go over the button it pressed.
    void up(int id, engine::Vec2 p);
    // Every pointer lets go with no click: a cancelled gesture, or a scene load that took the
    // objects they held.
    void cancelAll();

    int pointersDown() const { return int(held_.size()); }

private:
    struct Held {
        engine::Ref<engine::Button> button;
        engine::Ref<kits::ControlButton> control;
        engine::Ref<kits::FloatingJoystick> joystick;
        engine::Ref<kits::TouchPad> pad;
        bool overlay = false;
    };
    void release(const Held& h, engine::Vec2 p, bool mayClick);

    engine::Engine& engine_;
    engine::HostOverlayView* overlay_;
    engine::Vec2 screen_{1280, 720};
    std::unordered_map<int, Held> held_;
};

}  // namespace app
