#include "kits/controls/TouchPad.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace kits {

void TouchPad::pointerDown(engine::Vec2 pos) {
    last_ = pos;
    touching_ = true;
}

void TouchPad::pointerMove(engine::Vec2 pos) {
    if (!touching_) return;
    if (std::isfinite(pos.x) && std::isfinite(pos.y)) pending_ += pos - last_;
    last_ = pos;
}

void TouchPad::pointerUp() {
    touching_ = false;
    // Movement made before the finger left still belongs to the next frame.
}

void TouchPad::addScriptMovement(engine::Vec2 pixels) {
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) pending_ += pixels;
}

void TouchPad::onDisable() {
    pending_ = engine::Vec2(0);
    value_ = engine::Vec2(0);
    touching_ = false;
}

void TouchPad::onFrame() {
    value_ = pending_ * kSecondsPerPixel * sensitivity;
    // The axes are a speed, so the sway they drive looks the same at any frame rate.
    const float realDt = engine().clock().realDeltaTime();
    if (realDt > 0 && pending_ != engine::Vec2(0)) {
        const engine::Vec2 axes = pending_ * (kSecondsPerPixel / realDt) * kAxisPerPixel * sensitivity;
        engine::Input& in = engine().input();
        in.addToAxisThisFrame("Mouse X", axes.x);
        in.addToAxisThisFrame("Mouse Y", axes.y);
    }
    pending_ = engine::Vec2(0);
}

void TouchPad::describe(engine::TypeInfo<TouchPad>& t) {
    t.field("sensitivity", &TouchPad::sensitivity);
}

}  // namespace kits
