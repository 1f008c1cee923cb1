/*
 * Turns the gap between the current and wanted view into a touch-pad drag in pixels. Directions
 * become yaw and pitch in degrees, with yaw differences wrapped to the short way round. The drag
 * calculation keeps state between calls, comparing successive views to track turning already asked
 * for but not yet seen.
 */
#include "game/bot/BotLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace game::bot {

using engine::Vec2;
using engine::Vec3;

// Result lies in (-180, 180]: 350 gives -10, and -180 gives 180.
float wrapDegrees(float a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

namespace {
// Yaw is zero along +z and grows toward +x; a near-zero vector yields default angles.
ViewAngles anglesOf(Vec3 d) {
    float flat = std::hypot(d.x, d.z);
    if (flat < 1e-6f && std::abs(d.y) < 1e-6f) return {};
    return {std::atan2(d.x, d.z) * engine::kRadToDeg, std::atan2(d.y, flat) * engine::kRadToDeg};
}
}  // namespace

ViewAngles anglesToward(Vec3 from, Vec3 to) { return anglesOf(to - from); }

ViewAngles viewOf(const engine::Transform& camera) { return anglesOf(camera.forward()); }

float aimError(ViewAngles now, ViewAngles want) {
    return std::max(std::abs(wrapDegrees(want.yaw - now.yaw)), std::abs(want.pitch - now.pitch));
}

Vec2 LookControl::pixelsFor(ViewAngles now, ViewAngles want, float frameSeconds, const LookResponse& r) {
    // The negated comparisons also reject NaN.
    if (!(frameSeconds > 0) || !(r.sensitivity > 1e-4f) || !std::isfinite(r.sensitivity)) return Vec2(0);
    if (started_) {
        Vec2 seen(wrapDegrees(now.yaw - last_.yaw), now.pitch - last_.pitch);
        // Ask for 10 degrees, see 4, and 6 stay pending; subtracting them below prevents overshoot
        // from a lagging camera.
        pending_ += asked_ - seen;
        pending_ = glm::clamp(pending_, Vec2(-90), Vec2(90));
        // A view that does not move has nothing on the way: what it was asked was lost.
        still_ = std::abs(seen.x) < 1e-3f && std::abs(seen.y) < 1e-3f ? still_ + frameSeconds : 0;
        if (still_ >= forgetSeconds) pending_ = Vec2(0);
    }
    started_ = true;
    last_ = now;

    // Exponential easing keeps the approach independent of frame rate; a frame lasting
    // settleSeconds covers about 63% of the remainder.
    const float share = 1.0f - std::exp(-frameSeconds / std::max(settleSeconds, 1e-3f));
    const float cap = maxDegreesPerSecond * frameSeconds;
    float dYaw = std::clamp((wrapDegrees(want.yaw - now.yaw) - pending_.x) * share, -cap, cap);
    float dPitch = std::clamp((want.pitch - now.pitch - pending_.y) * share, -cap, cap);
    asked_ = Vec2(dYaw, dPitch);
    const float padSeconds = r.padSecondsPerPixel > 0 ? r.padSecondsPerPixel : frameSeconds;
    const float perPixel = padSeconds * r.sensitivity;  // degrees of target per pixel
    Vec2 px(dYaw / perPixel, dPitch / perPixel);
    if (r.invertX) px.x = -px.x;
    if (r.invertY) px.y = -px.y;
    return px;
}

}  // namespace game::bot
