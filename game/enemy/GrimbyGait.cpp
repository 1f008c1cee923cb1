#include "game/enemy/GrimbyGait.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"

namespace game {

const char* GrimbyGait::stateFor(float speed, float walk, float chase) {
    if (!(speed >= walk)) return kIdle;  // NaN stands too
    return speed >= chase ? kChase : kWalk;
}

void GrimbyGait::onCreate() {
    if (!agent) agent = object().getComponent<engine::NavAgent>();
}

void GrimbyGait::onFrame() {
    engine::NavAgent* a = agent.get();
    held = !a || a->isStopped || !a->isActiveAndEnabled();
    float speed = 0;
    if (a && !held) {
        const engine::Vec3 v = a->velocity();
        speed = std::sqrt(v.x * v.x + v.z * v.z);
    }
    if (!held) {
        const char* want = stateFor(speed, walkFrom, chaseFrom);
        slowFor_ = want == kIdle ? slowFor_ + float(engine().clock().deltaTime()) : 0;
        // Moving, he stays in his gait until he has been slow for a moment.
        if (want != kIdle || state.empty() || slowFor_ >= standAfter) state = want;
    } else {
        slowFor_ = 0;  // held is no standing: let go, he walks on in the pose he was caught in
    }
    if (engine::Animator* anim = animator.get()) {
        // Held, the pose stays where it was caught, mid-stride if need be.
        anim->speed = held ? 0.0f : 1.0f;
        if (!held && anim->currentState() != state) anim->play(state);
    }
    if (engine::AudioSource* steps = footsteps.get()) {
        const bool walking = !held && state != kIdle;
        if (walking && !steps->isPlaying()) steps->play();
        else if (!walking && steps->isPlaying()) steps->stop();
    }
}

void GrimbyGait::onDisable() {
    if (engine::AudioSource* steps = footsteps.get()) steps->stop();
}

void GrimbyGait::describe(engine::TypeInfo<GrimbyGait>& t) {
    t.field("agent", &GrimbyGait::agent)
        .field("animator", &GrimbyGait::animator)
        .field("footsteps", &GrimbyGait::footsteps)
        .field("walkFrom", &GrimbyGait::walkFrom)
        .field("chaseFrom", &GrimbyGait::chaseFrom)
        .field("standAfter", &GrimbyGait::standAfter)
        .field("state", &GrimbyGait::state)
        .field("held", &GrimbyGait::held);
}

}  // namespace game
