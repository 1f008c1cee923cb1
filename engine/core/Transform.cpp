/*
 * Computes world placement on demand and caches it. Setters turn world values into local ones
 * through the parent, then mark the subtree stale; the next read refreshes the ancestors first and
 * composes downward from them.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

const Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::worldChanged() {
    // Stopping here is sound because a stale transform has only stale descendants. It also means
    // several writes between two reads raise version_ once.
    if (!worldValid_) return;  // this subtree is stale already
    worldValid_ = false;
    ++version_;
    for (SceneObject* child : owner_.children()) child->transform().worldChanged();
}

void Transform::recompute() const {
    const Transform* p = parent();
    if (p) {
        // The parent must be valid before this cache is marked valid, or a later change above
        // would stop early and leave this one outdated.
        p->refresh();
        world_ = p->world_ * localMatrix();
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        // Multiplied per axis, ignoring rotation between the levels: 2 times 3 gives 6.
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = localMatrix();
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldValid_ = true;
}

Mat4 Transform::worldMatrix() const {
    refresh();
    return world_;
}

Vec3 Transform::position() const {
    refresh();
    return Vec3(world_[3]);
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    // Under an unrotated parent at x 10 with scale 2, world x 14 becomes local x 2.
    localPosition_ = p ? Vec3(glm::inverse(p->worldMatrix()) * Vec4(world, 1)) : world;
    worldChanged();
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    worldChanged();
}

Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1));
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

}  // namespace engine
