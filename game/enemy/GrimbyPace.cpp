/*
 * Each frame the sight switch's latest result picks one of two speeds for the nav agent, so a
 * speed written elsewhere lasts only until this runs again.
 */
#include "game/enemy/GrimbyPace.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "game/enemy/SwitchAIStates.h"

namespace game {

void GrimbyPace::onCreate() {
    // An agent that is already set is kept.
    if (!agent) agent = object().getComponent<engine::NavAgent>();
}

void GrimbyPace::onFrame() {
    SwitchAIStates* s = sight.get();
    agent->speed = s && s->playerInSightRange ? chaseSpeed : walkSpeed;
}

void GrimbyPace::describe(engine::TypeInfo<GrimbyPace>& t) {
    t.field("agent", &GrimbyPace::agent)
        .field("sight", &GrimbyPace::sight)
        .field("walkSpeed", &GrimbyPace::walkSpeed)
        .field("chaseSpeed", &GrimbyPace::chaseSpeed);
}

}  // namespace game
