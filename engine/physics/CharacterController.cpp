#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
}  // namespace

ShapeParams CharacterController::shapeParams() const { return ShapeParams::capsule(center, radius, height); }

// Collide-and-slide in three legs, as walking does: lift by the step height, slide along the
// horizontal part, then come back down by the lift plus the downward part, landing on whatever
// is below. The capsule stays upright whatever the object's rotation.
void CharacterController::move(Vec3 displacement) {
    if (!finite(displacement)) {
        engine().log().error(describeSelf() + ": move ignored, the displacement is not a finite vector");
        return;
    }
    Transform& t = object().transform();
    const Vec3 start = t.position();
    float dt = engine().clock().deltaTime();
    if (glm::length(displacement) < minMoveDistance) {
        velocity_ = Vec3(0);
        return;
    }
    PhysicsSystem* sys = engine().findSystem<PhysicsSystem>();
    if (!sys) {
        t.setPosition(start + displacement);
        velocity_ = dt > 0 ? displacement / dt : Vec3(0);
        grounded_ = false;
        return;
    }
    const Vec3 scale = t.lossyScale();
    const float r = std::max(0.001f, radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    const float h = std::max(2 * r, height * std::fabs(scale.y));
    const float skin = std::max(0.0f, skinWidth);
    const Vec3 offset = center * scale;
    const float walkableCos = std::cos(clamp(slopeLimit, 0.0f, 90.0f) * kDegToRad);
    const SceneObject* self = &object();
    Vec3 pos = start + offset;

    // Out of anything we were left inside (a moved wall, a grown capsule).
    for (int k = 0; k < kDepenetrationIterations; ++k) {
        auto pens = sys->capsulePenetrations(pos, r, h, self);
        if (pens.empty()) break;
        Vec3 push(0);
        for (auto& p : pens) push += p.second;
        if (glm::length(push) < 1e-6f) break;
        pos += push + glm::normalize(push) * (skin * 0.5f);
    }

    auto sweep = [&](Vec3 delta, Vec3* normal) -> float {  // distance travelled along delta
        float len = glm::length(delta);
        if (len < 1e-6f) return 0;
        auto hit = sys->capsuleCast(pos, pos + delta, r, h, LayerMask::all(), self);
        if (!hit) {
            pos += delta;
            return len;
        }
        float d = std::max(0.0f, hit->fraction * len - skin);
        pos += delta / len * d;
        if (normal) *normal = hit->normal;
        return -1 - d;  // negative: blocked after travelling -1 - result
    };

    const float vUp = displacement.y;
    const Vec3 horizontal{displacement.x, 0, displacement.z};
    const bool walking = glm::length(horizontal) > 1e-6f;
    const Vec3 from = pos;

    // One try of the three legs with a given lift; false when it came down on something too
    // steep to stand on, which means the lift carried the capsule onto an edge it may not climb.
    auto attempt = [&](float lift) {
        pos = from;
        // 1. Up: the upward part of the move, then the lift.
        float upWanted = std::max(0.0f, vUp) + lift;
        float upDone = 0;
        if (upWanted > 0) {
            float res = sweep(kUp * upWanted, nullptr);
            upDone = res >= 0 ? res : -1 - res;
        }
        float liftDone = std::max(0.0f, upDone - std::max(0.0f, vUp));

        // 2. Across, sliding along what is met; too steep a slope acts as an upright wall.
        Vec3 remaining = horizontal;
        for (int k = 0; k < kSlideIterations && glm::length(remaining) > 1e-6f; ++k) {
            Vec3 n(0);
            float len = glm::length(remaining);
            float res = sweep(remaining, &n);
            if (res >= 0) break;
            float done = -1 - res;
            Vec3 rest = remaining * (1 - done / len);
            if (n.y < walkableCos) {
                n.y = 0;
                if (glm::length(n) < 1e-6f) break;
                n = glm::normalize(n);
            }
            rest -= n * glm::dot(rest, n);
            if (glm::dot(rest, horizontal) <= 0) break;  // never slide back against the input
            remaining = rest;
        }

        // 3. Down: undo the lift and make the downward part; a walkable surface within reach is
        // ground. The extra reach of two skins finds the ground we stand on.
        float down = liftDone + std::max(0.0f, -vUp);
        grounded_ = false;
        if (down > 0 || walking) {
            float reach = down + 2 * skin;
            auto hit = sys->capsuleCast(pos, pos - kUp * reach, r, h, LayerMask::all(), self);
            if (hit) {
                float d = std::max(0.0f, hit->fraction * reach - skin);
                pos -= kUp * std::min(d, reach);
                grounded_ = hit->normal.y >= walkableCos;
                if (!grounded_ && liftDone > 0) return false;
            } else {
                pos -= kUp * down;
            }
        }
        return true;
    };
    float lift = walking ? std::max(0.0f, stepOffset) : 0.0f;
    if (!attempt(lift) && lift > 0) attempt(0);

    t.setPosition(pos - offset);
    sys->colliderMoved(*this);
    Vec3 moved = t.position() - start;
    velocity_ = dt > 0 ? moved / dt : Vec3(0);
}

void CharacterController::describe(TypeInfo<CharacterController>& t) {
    describeBase(t);
    t.field("center", &CharacterController::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

}  // namespace engine
