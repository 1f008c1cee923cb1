/*
 * A sphere test around this object decides each frame which of two behaviours is enabled, chase or
 * patrol, and the result stays in playerInSightRange, where GrimbyPace reads it to choose the
 * speed.
 */
#include "game/enemy/SwitchAIStates.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"

namespace game {

bool playerWithin(engine::Engine& engine, engine::Vec3 centre, float radius, engine::LayerMask layers) {
    auto* physics = engine.findSystem<engine::PhysicsSystem>();
    // A radius of zero or less sees nobody, so with sightRange left at its default 0 the patrol
    // stays on.
    if (!physics || radius <= 0) return false;
    return physics->checkSphere(centre, radius, layers);
}

void SwitchAIStates::onFrame() {
    // Tested afresh with no memory of the last frame: the chase ends on the first frame the sphere
    // is clear.
    playerInSightRange = playerWithin(engine(), object().transform().position(), sightRange, whatIsPlayer);
    // Both switches are written every frame, so a pause that turned both off lasts one frame.
    if (!playerInSightRange) {
        GrimbyChasePlayer->setEnabled(false);
        GrimbyPatrolling->setEnabled(true);
    } else {
        GrimbyChasePlayer->setEnabled(true);
        GrimbyPatrolling->setEnabled(false);
    }
}

void SwitchAIStates::describe(engine::TypeInfo<SwitchAIStates>& t) {
    t.field("whatIsPlayer", &SwitchAIStates::whatIsPlayer)
        .field("sightRange", &SwitchAIStates::sightRange)
        .field("playerInSightRange", &SwitchAIStates::playerInSightRange)
        .field("GrimbyChasePlayer", &SwitchAIStates::GrimbyChasePlayer)
        .field("GrimbyPatrolling", &SwitchAIStates::GrimbyPatrolling);
}

}  // namespace game
