#include "engine/render/PoseInterpolation.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void PoseInterpolation::afterPhysicsStep() {
    std::unordered_map<const SceneObject*, Track> next;
    for (RigidBody* b : engine_.findAll<RigidBody>()) {
        if (!b->enabled() || b->interpolation == Interpolation::None) continue;
        const SceneObject* o = &b->object();
        Track t;
        if (auto it = bodies_.find(o); it != bodies_.end()) t = it->second;
        Vec3 p = b->position();
        t.previous = t.seen && glm::length(p - t.current) < kTeleportDistance ? t.current : p;
        t.current = p;
        t.velocity = b->velocity();
        t.mode = int(b->interpolation);
        t.seen = true;
        next[o] = t;
    }
    bodies_.swap(next);
}

Vec3 PoseInterpolation::drawOffset(const SceneObject& object) const {
    if (bodies_.empty()) return Vec3(0);
    for (const SceneObject* o = &object; o; o = o->parent()) {
        auto it = bodies_.find(o);
        if (it == bodies_.end()) continue;
        const Track& t = it->second;
        const Clock& clock = engine_.clock();
        // The latest step ended at physicsTime + step; the frame's clock is past it by less than a step.
        double past = clock.time() - (clock.physicsTime() + Clock::kPhysicsStep);
        float a = float(std::clamp(past / Clock::kPhysicsStep, 0.0, 1.0));
        Vec3 actual = o->transform().position();
        // Code may have moved the object since the step (a teleport, a respawn): draw it where it is.
        if (glm::length(actual - t.current) > 1e-4f) return Vec3(0);
        Vec3 drawn = t.mode == int(Interpolation::Extrapolate) ? t.current + t.velocity * float(past < 0 ? 0 : past)
                                                               : glm::mix(t.previous, t.current, a);
        return drawn - actual;
    }
    return Vec3(0);
}

PoseInterpolation& ensurePoseInterpolation(Engine& engine) {
    if (auto* p = engine.findSystem<PoseInterpolation>()) return *p;
    return engine.addSystem<PoseInterpolation>(engine);
}

}  // namespace engine
