/*
 * Implements the rotation, interpolation and smoothing helpers on glm as functions without state
 * of their own. Angles stay in degrees and become radians only at the trigonometry calls.
 * eulerToQuat and quatToEuler are a matched pair: the matrix entries read by one follow from the
 * multiplication order in the other, so they must change together. Both smoothDamp overloads keep
 * their state in the caller's velocity, which has to be passed back on the next call.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The axis need not have unit length, but it must not be zero, since normalize would divide by
// that length.
Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

Quat eulerToQuat(Vec3 d) {
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

static float positiveDegrees(float radians) {
    float d = radians * kRadToDeg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360: -0.000001 becomes 360 here
    // and then 0, which keeps the result below 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 quatToEuler(Quat q) {
    // For R = Ry * Rx * Rz: m[1][2] (row 1, column 2) = -sin(x), m[0][2] = sin(y)cos(x),
    // m[2][2] = cos(y)cos(x), m[1][0] = cos(x)sin(z), m[1][1] = cos(x)cos(z).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // Rounding can push this entry slightly past 1, where asin would return NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // looking straight up or down: roll and yaw share one axis; keep it all in yaw
        z = 0;
        // With z taken as 0, m[2][0] is -sin(y) and m[0][0] is cos(y), which stay usable where
        // cos(x) has vanished.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {positiveDegrees(x), positiveDegrees(y), positiveDegrees(z)};
}

Quat lookRotation(Vec3 direction, Vec3 up) {
    if (glm::dot(direction, direction) < 1e-12f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f)  // up and forward parallel: any other up will do
        r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(Vec3 a, Vec3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0, 1); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
Quat slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

template <class V>
static V moveTowardsV(V current, V target, float maxDelta) {
    V d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative maxDelta, where equal points would otherwise reach the
    // division by dist.
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}
Vec3 moveTowards(Vec3 c, Vec3 t, float m) { return moveTowardsV(c, t, m); }
Vec4 moveTowards(Vec4 c, Vec4 t, float m) { return moveTowardsV(c, t, m); }

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A rational approximation of exp(-x). With smoothTime 0.2 and dt 0.1, omega is 10, x is 1 and
    // e is 1 / 2.715 = 0.368.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Shortening the gap bounds the speed. target is then moved to match, while original keeps the
    // real goal for the overshoot test.
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((original - current > 0.0f) == (out > original)) {  // never overshoot
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0;
    }
    return out;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 original = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    if (len > maxChange) change = change / len * maxChange;
    target = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vec3 out = target + (change + temp) * e;
    // Positive only when out lies beyond the goal as seen from current; this is the vector form of
    // the scalar overshoot test.
    if (glm::dot(original - current, out - original) > 0) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : Vec3(0);
    }
    return out;
}

float wrapAngle(float d) {
    // fmod leaves a value between -360 and 360, so one turn either way is enough: 540 gives 180,
    // 270 gives -90 and -180 gives 180.
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace engine
