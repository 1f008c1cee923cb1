/*
 * Turns window events into game input. Pointer events go on to PointerRouting with their id and
 * position; key changes set named engine buttons, or are kept in keys_, from which the joystick
 * vector is worked out anew whenever a direction key changes. A quit event only raises a flag for
 * the owner to read.
 */
#include "app/PlayInput.h"

#include "engine/core/Engine.h"
#include "kits/controls/FloatingJoystick.h"

namespace app {

using engine::Vec2;
using Kind = engine::platform::InputEvent::Kind;

void PlayInput::handle(const engine::platform::InputEvent& e) {
    switch (e.kind) {
        case Kind::Quit: quit_ = true; break;
        case Kind::PointerDown: pointers_.down(e.pointer, e.position); break;
        case Kind::PointerMove: pointers_.move(e.pointer, e.position); break;
        case Kind::PointerUp: pointers_.up(e.pointer, e.position); break;
        case Kind::Key: key(e.key, e.down, e.repeat); break;
        case Kind::Wheel:
            // One toggle per wheel event, whatever its direction or size.
            if (e.wheel != 0) toggleFlashlight();
            break;
        case Kind::Resized:
        case Kind::Terminate: break;  // the loop quits at once, unasked
    }
}

void PlayInput::releaseAll() { pointers_.cancelAll(); }

void PlayInput::key(const std::string& name, bool down, bool repeat) {
    // Without this, holding F would flip the flashlight again and again.
    if (repeat) return;
    keys_[name] = down;
    auto& in = engine_.input();
    if (name == "E") in.setButton("EKey", down);
    else if (name == "Space") in.setButton("Jump", down);
    else if (name == "LeftShift") in.setButton("LeftShift", down);
    else if (name == "LeftControl") in.setButton("LeftControl", down);
    else if (name == "F" && down) toggleFlashlight();
    else if (name == "W" || name == "A" || name == "S" || name == "D" || name == "Up" || name == "Down" ||
             name == "Left" || name == "Right")
        pushJoystick();
}

void PlayInput::pushJoystick() {
    auto k = [&](const char* a, const char* b) { return (keys_[a] || keys_[b]) ? 1.0f : 0.0f; };
    // Opposite keys cancel out. W with D gives (1, 1), length about 1.41, which is scaled to about
    // (0.71, 0.71) so a diagonal is no stronger than a straight push.
    Vec2 v(k("D", "Right") - k("A", "Left"), k("W", "Up") - k("S", "Down"));
    if (glm::length(v) > 1) v = glm::normalize(v);
    auto* j = engine_.findFirst<kits::FloatingJoystick>(true);
    if (!j || j->touched()) return;  // a finger on the stick wins over the keys
    j->setScriptValue(v);
}

// The first active component that has the method takes the call and ends the search; with none,
// nothing happens.
void PlayInput::toggleFlashlight() {
    // The same call the flashlight's on-screen button is bound to.
    for (engine::Component* c : engine_.findByTypeName("FlashLightScript")) {
        if (!c->isActiveAndEnabled()) continue;
        if (const engine::MethodInfo* m = c->type().method("FlashBtn")) {
            engine_.callMethod(*c, *m, engine::Arg{});
            return;
        }
    }
}

}  // namespace app
