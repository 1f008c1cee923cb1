#include "kits/controls/FloatingJoystick.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace kits {

namespace {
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

void FloatingJoystick::pointerDown(engine::Vec2 pos) {
    origin_ = pos;
    touching_ = true;
    value_ = engine::Vec2(0);
}

void FloatingJoystick::pointerMove(engine::Vec2 pos) {
    if (!touching_) return;
    value_ = atMostOne((pos - origin_) / radius());
}

void FloatingJoystick::pointerUp() {
    touching_ = false;
    value_ = engine::Vec2(0);
}

void FloatingJoystick::setScriptValue(engine::Vec2 v) {
    touching_ = false;
    value_ = atMostOne(v);
}

void FloatingJoystick::describe(engine::TypeInfo<FloatingJoystick>& t) {
    t.field("backgroundWidth", &FloatingJoystick::backgroundWidth).field("background", &FloatingJoystick::background);
}

}  // namespace kits
