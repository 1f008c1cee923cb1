#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent,
// and the world placement they compose to. The world placement is cached: a change of this
// transform, of an ancestor or of the parent itself drops the caches of the whole subtree, so
// reading a world value of something that stood still costs nothing.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; worldChanged(); }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); worldChanged(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; worldChanged(); }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = eulerToQuat(degrees); worldChanged(); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    // Turns the forward axis toward a world point, with the up axis toward worldUp.
    void lookAt(Vec3 target, Vec3 worldUp = kUp);
    // Rotates by Euler angles (degrees) in the object's own frame.
    void rotateLocal(Vec3 degrees) {
        localRotation_ = glm::normalize(localRotation_ * eulerToQuat(degrees));
        worldChanged();
    }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    // Changes whenever the world placement may have changed since it was last read: a cheap
    // test for "did this move" (physics keeps still colliders as they are with it).
    std::uint32_t worldVersion() const {
        refresh();
        return version_;
    }
    // Called by the scene object when its parent changes.
    void worldChanged();

private:
    const Transform* parent() const;
    void refresh() const {
        if (!worldValid_) recompute();
    }
    void recompute() const;

    SceneObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    // A valid cache implies valid caches of all ancestors; an invalid one, of all descendants.
    mutable bool worldValid_ = false;
    mutable std::uint32_t version_ = 0;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
};

}  // namespace engine
