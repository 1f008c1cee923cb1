/*
 * Decides at press time who owns a pointer and keeps that choice in held_ until the pointer lifts.
 * move() and up() only look the entry up, so sliding elsewhere never changes the owner. up() and
 * cancelAll() both end in release(), and mayClick tells it whether a click may follow.
 */
#include "app/PointerRouting.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/HostOverlayView.h"
#include "engine/render/UiLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "kits/controls/ControlButton.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace app {

using engine::Vec2;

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

void PointerRouting::down(int id, Vec2 p) {
    if (auto it = held_.find(id); it != held_.end()) {
        Held old = it->second;
        held_.erase(it);
        release(old, p, true);  // as the desktop always has: the lost release happens here
    }
    Held h;
    // The host's screens first, then the strip its banner covers: a touch there is the banner's
    // and never the game's (the interface lays out above it).
    if ((overlay_ && overlay_->pointerDown(p, screen_)) || engine::coveredByHost(engine_, p)) {
        // The entry names no control, so later moves and the lift find it and do nothing: a touch
        // that slides off the banner doesn't start the joystick.
        h.overlay = true;
        held_[id] = h;
        return;
    }
    // Interface first: a button under the pointer, unless a picture lies on top of it.
    if (engine::SceneObject* hit = engine::topmostUiObjectAt(engine_, p, catchesPointer)) {
        // Climbs from the hit object to the nearest one that takes a press; on the same object a
        // Button goes before a ControlButton.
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
    // With a width of 1280, x = 639 is the joystick's side and x = 640 the pad's. The pad doesn't
    // stand in for a missing or disabled joystick.
    if (p.x < screen_.x * 0.5f) {
        if (auto* j = engine_.findFirst<kits::FloatingJoystick>(); j && j->isActiveAndEnabled()) {
            h.joystick = j;
            j->pointerDown(p);
        }
    } else if (auto* pad = engine_.findFirst<kits::TouchPad>(); pad && pad->isActiveAndEnabled()) {
        h.pad = pad;
        pad->pointerDown(p);
    }
    // Stored even when nothing took the press, so pointersDown() counts it.
    held_[id] = h;
}

void PointerRouting::move(int id, Vec2 p) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    if (auto* j = it->second.joystick.get()) j->pointerMove(p);
    if (auto* pad = it->second.pad.get()) pad->pointerMove(p);
}

void PointerRouting::up(int id, Vec2 p) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    Held h = it->second;
    // Erased before release() runs, so held_ is already settled if a click leads back into this
    // class.
    held_.erase(it);
    release(h, p, true);
}

void PointerRouting::cancelAll() {
    // Copied out and cleared first, so held_ isn't being walked while the controls are told. With
    // mayClick false the far-off position goes unused.
    std::vector<Held> all;
    for (auto& [id, h] : held_) all.push_back(h);
    held_.clear();
    for (const Held& h : all) release(h, Vec2(-1e6f), false);
}

void PointerRouting::release(const Held& h, Vec2 p, bool mayClick) {
    if (auto* b = h.button.get()) {
        b->release();
        if (mayClick) {
            engine::SceneObject* hit = engine::topmostUiObjectAt(engine_, p, catchesPointer);
            for (engine::SceneObject* o = hit; o; o = o->parent())
                if (o == &b->object()) {
                    // Asked again, as the button may have stopped accepting input since the press.
                    if (b->acceptsInput()) b->click();
                    break;
                }
        }
    }
    if (auto* c = h.control.get()) c->release();
    if (auto* j = h.joystick.get()) j->pointerUp();
    if (auto* pad = h.pad.get()) pad->pointerUp();
}

}  // namespace app
