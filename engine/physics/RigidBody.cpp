/*
 * Keeps a body's velocities and pending force between physics steps. Setters store a value and
 * raise a flag, enabling or disabling marks the system dirty, and the pose lives in the object's
 * transform, with no copy here.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

RigidBody::~RigidBody() {
    // onCreate skips registration in an engine without a physics system, so system_ can still be
    // null here.
    if (system_) system_->unregisterBody(*this);
}

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}
void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    angularDirty_ = true;
}
Vec3 RigidBody::position() const { return object().transform().position(); }
void RigidBody::setPosition(Vec3 p) { object().transform().setPosition(p); }
Quat RigidBody::rotation() const { return object().transform().rotation(); }
void RigidBody::setRotation(Quat q) { object().transform().setRotation(q); }

void RigidBody::addForce(Vec3 f, ForceMode mode) {
    // A mass of zero or less counts as 1, which keeps the Impulse division finite. With mass 2, an
    // Impulse of 10 adds 5 m/s, and an Acceleration of 3 adds 6 N to force_.
    float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        case ForceMode::Acceleration: force_ += f * m; break;
        case ForceMode::Impulse: setVelocity(velocity_ + f / m); break;
        case ForceMode::VelocityChange: setVelocity(velocity_ + f); break;
    }
}

void RigidBody::onCreate() {
    if (auto* sys = engine().findSystem<PhysicsSystem>()) sys->registerBody(*this);
}
void RigidBody::onEnable() {
    if (system_) system_->markDirty();
}
void RigidBody::onDisable() {
    if (system_) system_->markDirty();
}

void RigidBody::describe(TypeInfo<RigidBody>& t) {
    t.field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("constraints", &RigidBody::constraints)
        .field("interpolation", &RigidBody::interpolation)
        .field("collisionDetection", &RigidBody::collisionDetection);
}

}  // namespace engine
