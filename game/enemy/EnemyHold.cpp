#include "game/enemy/EnemyHold.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"

namespace game {

namespace {
// The behaviour's agent; before the enemy is first switched on it has not been looked up yet.
engine::NavAgent* agentOf(engine::Component* behaviour, const engine::Ref<engine::NavAgent>& agent) {
    if (!behaviour) return nullptr;
    if (engine::NavAgent* a = agent.get()) return a;
    return behaviour->object().getComponent<engine::NavAgent>();
}
}  // namespace

void holdEnemy(const engine::Ref<GrimbyPatrolling>& patrol, const engine::Ref<GrimbyChasePlayer>& chase, bool held) {
    GrimbyPatrolling* p = patrol.get();
    GrimbyChasePlayer* c = chase.get();
    if (engine::NavAgent* a = agentOf(p, p ? p->agent : nullptr)) a->isStopped = held;
    if (engine::NavAgent* a = agentOf(c, c ? c->agent : nullptr)) a->isStopped = held;
}

}  // namespace game
