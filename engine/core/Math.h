#pragma once
// The maths the game asks for, on glm. Conventions: +x right, +y up, +z forward; angles in
// degrees; Euler angles compose as roll about z, then pitch about x, then yaw about y, and a
// positive pitch looks down, a positive yaw turns right (seen from above, +z toward +x).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kForward{0, 0, 1};

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll): q = yaw * pitch * roll.
Quat eulerToQuat(Vec3 degrees);
// The Euler angles in degrees, each in [0, 360), that give q back under eulerToQuat.
Vec3 quatToEuler(Quat q);
// Rotation whose forward axis points along direction, with its up axis as close to up as possible.
Quat lookRotation(Vec3 direction, Vec3 up = kUp);
Quat angleAxis(float degrees, Vec3 axis);

// Angle between two vectors in degrees, 0..180; 0 when either is zero.
float angleBetween(Vec3 a, Vec3 b);
float clamp(float v, float lo, float hi);
float clamp01(float v);
float lerp(float a, float b, float t);
Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]

// Steps toward target by at most maxDelta and never overshoots.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
Vec4 moveTowards(Vec4 current, Vec4 target, float maxDelta);

// Critically damped approach of target in about smoothTime seconds, keeping velocity between
// calls; maxSpeed limits the rate of change (infinite by default).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);

// Angles wrapped to (-180, 180].
float wrapAngle(float degrees);

}  // namespace engine
