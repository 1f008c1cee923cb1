#pragma once
// A simulated body. It takes its shape from the first solid collider on its object; the
// physics system owns the simulation and writes the pose back to the object after each step.
// Velocity and forces set here reach the simulation at the start of the next physics step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class PhysicsSystem;

// Axes a body may not move or turn about; bit flags, combined with |.
enum RigidBodyConstraint : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Recorded for the renderer, which smooths the drawn pose between physics steps.
enum class Interpolation : int { None = 0, Interpolate = 1, Extrapolate = 2 };
enum class CollisionDetection : int { Discrete = 0, Continuous = 1 };
enum class ForceMode : int { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

class RigidBody : public Component {
public:
    ~RigidBody() override;

    float mass = 1.0f;          // kg; must be > 0 (a bad value is logged and 1 is used)
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;   // moved only by code, pushes dynamic bodies, never pushed
    int constraints = kFreezeNone;
    Interpolation interpolation = Interpolation::None;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;

    // Metres per second; the value after the latest step, or the one set since.
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void setAngularVelocity(Vec3 w);
    // The body's pose is its object's world pose; setting it teleports the body.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    // Force and Acceleration act during the next physics step; Impulse and VelocityChange
    // change the velocity at once.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeInfo<RigidBody>& t);

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    Vec3 velocity_{0}, angularVelocity_{0};
    Vec3 force_{0};            // newtons, for the next step
    bool velocityDirty_ = false;
    bool angularDirty_ = false;
};

}  // namespace engine
