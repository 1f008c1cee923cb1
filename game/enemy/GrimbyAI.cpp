/*
 * Each frame a sight check refreshes playerInSightRange, and that result alone picks the patrol or
 * the chase step. Both steps steer the same navigation agent by setting its destination anew, so
 * the latest choice replaces the earlier one.
 */
#include "game/enemy/GrimbyAI.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "game/enemy/SwitchAIStates.h"

namespace game {

void GrimbyAI::onCreate() {
    agent = object().getComponent<engine::NavAgent>();
    _camera = engine::Camera::main(engine());
}

void GrimbyAI::onFrame() {
    playerInSightRange = playerWithin(engine(), object().transform().position(), sightRange, whatIsPlayer);
    if (!playerInSightRange) Patroling();
    else ChasePlayer();
}

void GrimbyAI::Patroling() {
    if (patrolPoints.empty()) return;
    // Only the last list entry is used; the others are never visited.
    const engine::Vec3 point = patrolPoints.back()->transform().position();
    agent->setDestination(point);
    object().transform().lookAt(point);
}

void GrimbyAI::ChasePlayer() {
    // The camera is looked up again here in case none was found on creation.
    if (!_camera) _camera = engine::Camera::main(engine());
    agent->setDestination(_camera->object().transform().position());
}

void GrimbyAI::describe(engine::TypeInfo<GrimbyAI>& t) {
    t.field("patrolPoints", &GrimbyAI::patrolPoints)
        .field("whatIsPlayer", &GrimbyAI::whatIsPlayer)
        .field("agent", &GrimbyAI::agent)
        .field("_camera", &GrimbyAI::_camera)
        .field("sightRange", &GrimbyAI::sightRange)
        .field("playerInSightRange", &GrimbyAI::playerInSightRange)
        .method("Patroling", &GrimbyAI::Patroling)
        .method("ChasePlayer", &GrimbyAI::ChasePlayer);
}

}  // namespace game
