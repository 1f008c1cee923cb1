#include "game/enemy/GrimbyPatrolling.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"

namespace game {

void GrimbyPatrolling::onCreate() {
    agent = object().getComponent<engine::NavAgent>();
    patrolPointIndex = 0;
}

void GrimbyPatrolling::onFrame() {
    if (patrolPoints.empty()) {
        // A patrol without points has nowhere to go; say so once rather than every frame.
        if (!warnedEmpty_) engine().log().error(describeSelf() + ": no patrol points");
        warnedEmpty_ = true;
        return;
    }
    // The index is a scene field too: keep it on the array whatever the scene stored.
    if (patrolPointIndex < 0 || patrolPointIndex >= int(patrolPoints.size())) patrolPointIndex = 0;

    const engine::Vec3 here = object().transform().position();
    dist = glm::distance(here, patrolPoints[size_t(patrolPointIndex)]->transform().position());
    if (dist < kReachDistance) IncrementIndex();
    agent->setDestination(patrolPoints[size_t(patrolPointIndex)]->transform().position());
}

void GrimbyPatrolling::IncrementIndex() {
    patrolPointIndex = patrolPointIndex + 1 >= int(patrolPoints.size()) ? 0 : patrolPointIndex + 1;
}

void GrimbyPatrolling::describe(engine::TypeInfo<GrimbyPatrolling>& t) {
    t.field("patrolPoints", &GrimbyPatrolling::patrolPoints)
        .field("agent", &GrimbyPatrolling::agent)
        .field("patrolPointIndex", &GrimbyPatrolling::patrolPointIndex)
        .field("dist", &GrimbyPatrolling::dist)
        .method("IncrementIndex", &GrimbyPatrolling::IncrementIndex);
}

}  // namespace game
