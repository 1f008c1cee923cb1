#include "app/PlayInput.h"

#include "engine/core/Engine.h"
#include "engine/render/HostOverlayView.h"
#include "engine/render/UiLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kits/controls/ControlButton.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace app {

using engine::Vec2;
using Kind = engine::platform::InputEvent::Kind;

namespace {
template <class T>
T* usable(engine::SceneObject& o) {
    T* c = o.getComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}
bool catchesPointer(engine::SceneObject& o) {
    auto* b = o.getComponent<engine::Button>();
    return (b && b->acceptsInput()) || usable<kits::ControlButton>(o);
}
}  // namespace

void PlayInput::handle(const engine::platform::InputEvent& e) {
    switch (e.kind) {
        case Kind::Quit: quit_ = true; break;
        case Kind::PointerDown: pointerDown(e.pointer, e.position); break;
        case Kind::PointerMove: pointerMove(e.pointer, e.position); break;
        case Kind::PointerUp: pointerUp(e.pointer, e.position); break;
        case Kind::Key: key(e.key, e.down, e.repeat); break;
        case Kind::Wheel:
            if (e.wheel != 0) toggleFlashlight();
            break;
        case Kind::Resized: break;
    }
}

void PlayInput::pointerDown(int id, Vec2 p) {
    pointerUp(id, p);  // a down without an up (a lost release) ends the old press first
    Held h;
    // The host's screens first, then the strip its banner covers: a touch there is the banner's
    // and never the game's (the interface lays out above it).
    if ((overlay_ && overlay_->pointerDown(p, screen_)) || engine::coveredByHost(engine_, p)) {
        h.overlay = true;
        held_[id] = h;
        return;
    }
    // Interface first: a button under the pointer, unless a picture lies on top of it.
    if (engine::SceneObject* hit = engine::topmostUiObjectAt(engine_, p, catchesPointer)) {
        for (engine::SceneObject* o = hit; o; o = o->parent()) {
            if (auto* b = o->getComponent<engine::Button>(); b && b->acceptsInput()) {
                h.button = b;
                b->press();
                break;
            }
            if (auto* c = usable<kits::ControlButton>(*o)) {
                h.control = c;
                c->press();
                break;
            }
        }
        if (h.button || h.control) {
            held_[id] = h;
            return;
        }
    }
    if (p.x < screen_.x * 0.5f) {
        if (auto* j = engine_.findFirst<kits::FloatingJoystick>(); j && j->isActiveAndEnabled()) {
            h.joystick = j;
            j->pointerDown(p);
            keysMovedJoystick_ = false;
        }
    } else if (auto* pad = engine_.findFirst<kits::TouchPad>(); pad && pad->isActiveAndEnabled()) {
        h.pad = pad;
        pad->pointerDown(p);
    }
    held_[id] = h;
}

void PlayInput::pointerMove(int id, Vec2 p) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    if (auto* j = it->second.joystick.get()) j->pointerMove(p);
    if (auto* pad = it->second.pad.get()) pad->pointerMove(p);
}

void PlayInput::pointerUp(int id, Vec2 p) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    Held h = it->second;
    held_.erase(it);
    if (auto* b = h.button.get()) {
        b->release();
        // A click only when the pointer is let go over the button it pressed.
        engine::SceneObject* hit = engine::topmostUiObjectAt(engine_, p, catchesPointer);
        for (engine::SceneObject* o = hit; o; o = o->parent())
            if (o == &b->object()) {
                if (b->acceptsInput()) b->click();
                break;
            }
    }
    if (auto* c = h.control.get()) c->release();
    if (auto* j = h.joystick.get()) j->pointerUp();
    if (auto* pad = h.pad.get()) pad->pointerUp();
}

void PlayInput::releaseAll() {
    std::vector<int> ids;
    for (auto& [id, h] : held_) ids.push_back(id);
    for (int id : ids) pointerUp(id, Vec2(-1e6f));
}

void PlayInput::key(const std::string& name, bool down, bool repeat) {
    if (repeat) return;
    keys_[name] = down;
    auto& in = engine_.input();
    if (name == "E") in.setButton("EKey", down);
    else if (name == "Space") in.setButton("Jump", down);
    else if (name == "LeftShift") in.setButton("LeftShift", down);
    else if (name == "LeftControl") in.setButton("LeftControl", down);
    else if (name == "F" && down) toggleFlashlight();
    else if (name == "Escape" && down) quit_ = true;
    else if (name == "W" || name == "A" || name == "S" || name == "D" || name == "Up" || name == "Down" ||
             name == "Left" || name == "Right")
        pushJoystick();
}

void PlayInput::pushJoystick() {
    auto k = [&](const char* a, const char* b) { return (keys_[a] || keys_[b]) ? 1.0f : 0.0f; };
    Vec2 v(k("D", "Right") - k("A", "Left"), k("W", "Up") - k("S", "Down"));
    if (glm::length(v) > 1) v = glm::normalize(v);
    auto* j = engine_.findFirst<kits::FloatingJoystick>(true);
    if (!j || j->touched()) return;  // a finger on the stick wins over the keys
    j->setScriptValue(v);
}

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
