#include "game/enemy/GrimbyDread.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "game/enemy/SwitchAIStates.h"

namespace game {

float GrimbyDread::nearness(float distance, float near, float range) {
    if (!(distance < range)) return 0;
    if (distance <= near || range <= near) return 1;
    const float u = (range - distance) / (range - near);
    return u * u;  // quiet far off, rising steeply at the end
}

void GrimbyDread::onCreate() {
    if (!agent) agent = object().getComponent<engine::NavAgent>();
}

void GrimbyDread::onFirstFrame() {
    if (!listener) listener = engine::Camera::main(engine());
}

void GrimbyDread::onFrame() {
    engine::NavAgent* a = agent.get();
    const bool held = !a || a->isStopped;
    const double now = engine().clock().time();

    SwitchAIStates* s = sight.get();
    const bool sees = s && s->playerInSightRange && !held;
    if (sees && !chasing_ && now - chaseEnded_ >= stingRest) {
        if (engine::AudioSource* v = voice.get(); v && chaseSting) v->playOneShot(chaseSting);
        ++stings;
    }
    if (!sees && chasing_) chaseEnded_ = now;
    chasing_ = sees;

    heartbeatVolume = 0;
    if (engine::Camera* cam = listener.get(); cam && !held) {
        const float d = glm::distance(cam->object().transform().position(), object().transform().position());
        heartbeatVolume = nearness(d, heartbeatNear, heartbeatRange);
    }
    if (engine::AudioSource* h = heartbeat.get()) {
        h->volume = heartbeatVolume;
        if (heartbeatVolume > 0 && !h->isPlaying()) h->play();
        else if (heartbeatVolume == 0 && h->isPlaying()) h->stop();
    }
}

void GrimbyDread::onDisable() {
    if (engine::AudioSource* h = heartbeat.get()) h->stop();
    heartbeatVolume = 0;
}

void GrimbyDread::describe(engine::TypeInfo<GrimbyDread>& t) {
    t.field("sight", &GrimbyDread::sight)
        .field("agent", &GrimbyDread::agent)
        .field("listener", &GrimbyDread::listener)
        .field("voice", &GrimbyDread::voice)
        .field("heartbeat", &GrimbyDread::heartbeat)
        .field("chaseSting", &GrimbyDread::chaseSting)
        .field("stingRest", &GrimbyDread::stingRest)
        .field("heartbeatRange", &GrimbyDread::heartbeatRange)
        .field("heartbeatNear", &GrimbyDread::heartbeatNear)
        .field("heartbeatVolume", &GrimbyDread::heartbeatVolume)
        .field("stings", &GrimbyDread::stings);
}

}  // namespace game
