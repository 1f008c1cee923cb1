/*
 * Button and axis writes are recorded as wanted values, which beginFrame turns into the state that
 * the queries report, so they show from the next frame. The exception is addToAxisThisFrame, which
 * changes an axis already computed for the current frame. Querying a name never written gives
 * false or 0.
 */
#include "engine/core/Input.h"

#include <cmath>

namespace engine {

void Input::setButton(std::string_view name, bool held) {
    auto& b = buttons_[std::string(name)];
    b.wanted = held;
    b.tapFrames = 0;
}

void Input::tapButton(std::string_view name) {
    auto& b = buttons_[std::string(name)];
    // beginFrame counts this down: 2 reports held, 1 reports released, then wanted rules again.
    // Tapping a button already held gives no new down edge, only the release.
    b.tapFrames = 2;
    b.wanted = false;
}

void Input::setAxis(std::string_view name, float value) { axes_[std::string(name)].wanted = value; }

void Input::beginFrame(float realDt) {
    for (auto& [name, b] : buttons_) {
        bool now = b.wanted;
        if (b.tapFrames == 2) { now = true; b.tapFrames = 1; }
        else if (b.tapFrames == 1) { now = false; b.tapFrames = 0; }
        // Both edges compare with last frame's held, so held is overwritten last.
        b.down = now && !b.held;
        b.up = !now && b.held;
        b.held = now;
    }
    realDt_ = realDt;
    for (auto& [name, a] : axes_) {
        a.raw = a.wanted;
        a.smoothBefore = a.smooth;
        a.smooth = approach(a.smooth, a.raw, realDt);
    }
}

float Input::approach(float smooth, float raw, float realDt) {
    // With smooth 0.5, raw -1 and realDt 0.1 the step is 0.3, giving -0.3 rather than 0.2.
    if (raw * smooth < 0) smooth = 0;
    float step = kAxisSensitivity * realDt;
    float d = raw - smooth;
    return std::abs(d) <= step ? raw : smooth + (d > 0 ? step : -step);
}

void Input::addToAxisThisFrame(std::string_view name, float value) {
    if (!std::isfinite(value)) return;
    auto& a = axes_[std::string(name)];
    a.raw += value;
    // Restarts from smoothBefore, so repeated additions in one frame still move it by a single
    // step.
    a.smooth = approach(a.smoothBefore, a.raw, realDt_);
}

bool Input::held(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.held;
}
bool Input::wentDown(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.down;
}
bool Input::wentUp(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.up;
}
float Input::axisRaw(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0 : it->second.raw;
}
float Input::axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0 : it->second.smooth;
}

}  // namespace engine
