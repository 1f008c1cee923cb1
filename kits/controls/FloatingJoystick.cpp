/*
 * Turns a drag into a vector: touch-down stores the origin, moves divide the offset from it by the
 * radius, and lifting the finger or a scripted value ends the touch. The knob is drawn from the
 * limited value, not from the finger. Placing the ring saves the scene's layout and restore() puts
 * it back, with ringMoved_ telling whether there is a saved layout.
 */
#include "kits/controls/FloatingJoystick.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace kits {

namespace {
// A NaN or infinite component gives zero instead of spreading into the value. (3, 4) has length 5
// and becomes (0.6, 0.8); (0.3, 0.4) passes unchanged.
engine::Vec2 atMostOne(engine::Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return engine::Vec2(0);
    float len = glm::length(v);
    return len > 1 ? v / len : v;
}
}  // namespace

float FloatingJoystick::radius() const {
    float width = backgroundWidth;
    if (engine::RectTransform* bg = background.get()) {
        // The ring's size in screen pixels: its drawn corners, so canvas scaling counts.
        auto c = bg->worldCorners();
        float w = glm::length(c[3] - c[0]);
        if (w > 0) width = w;
    }
    float r = width * 0.5f;
    return std::isfinite(r) && r >= 1 ? r : 1;
}

void FloatingJoystick::placeRing(engine::Vec2 pos) {
    engine::RectTransform* ring = background.get();
    if (!ring) return;
    // Saves only on the first move since the last restore; a second touch-down without a lift
    // would otherwise record the moved ring as its home.
    if (!ringMoved_) {
        ringRest_ = ring->anchoredPosition;
        if (engine::RectTransform* k = knob.get()) knobRest_ = k->anchoredPosition;
        ringMoved_ = true;
    }
    // World positions on an overlay canvas are screen pixels, the finger's own units; the
    // layout takes the move back into the anchored position.
    engine::Transform& t = ring->object().transform();
    t.setPosition({pos.x, pos.y, t.position().z});
}

void FloatingJoystick::placeKnob() {
    engine::RectTransform* k = knob.get();
    if (!k) return;
    // With a radius of 100 and a value of (0.6, 0.8), the knob sits 60 pixels right of the
    // touch-down point and 80 above it.
    const engine::Vec2 at = origin_ + value_ * radius();
    engine::Transform& t = k->object().transform();
    t.setPosition({at.x, at.y, t.position().z});
}

void FloatingJoystick::restore() {
    if (!ringMoved_) return;
    ringMoved_ = false;
    if (engine::RectTransform* ring = background.get()) {
        ring->anchoredPosition = ringRest_;
        ring->applyLayout();
    }
    if (engine::RectTransform* k = knob.get()) {
        k->anchoredPosition = knobRest_;
        k->applyLayout();
    }
}

void FloatingJoystick::pointerDown(engine::Vec2 pos) {
    origin_ = pos;
    touching_ = true;
    value_ = engine::Vec2(0);
    // The ring goes first because placeRing saves the knob's rest position, which placeKnob then
    // changes.
    placeRing(pos);
    placeKnob();
}

void FloatingJoystick::pointerMove(engine::Vec2 pos) {
    if (!touching_) return;
    value_ = atMostOne((pos - origin_) / radius());
    placeKnob();
}

void FloatingJoystick::pointerUp() {
    touching_ = false;
    value_ = engine::Vec2(0);
    restore();
}

void FloatingJoystick::setScriptValue(engine::Vec2 v) {
    // Ending the touch makes pointerMove ignore a finger that is still down, so it cannot
    // overwrite the scripted value.
    touching_ = false;
    value_ = atMostOne(v);
    restore();
}

void FloatingJoystick::describe(engine::TypeInfo<FloatingJoystick>& t) {
    t.field("backgroundWidth", &FloatingJoystick::backgroundWidth)
        .field("background", &FloatingJoystick::background)
        .field("knob", &FloatingJoystick::knob);
}

}  // namespace kits
