/*
 * Each frame first settles whether he is held, then handles the sting and the heartbeat in turn.
 * The sting follows the change from unseen to seen, remembered in chasing_, while the heartbeat is
 * worked out afresh from the distance to the camera. Both are timed on the game clock, and being
 * held counts as neither seeing nor beating.
 */
#include "game/enemy/GrimbyDread.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "game/enemy/SwitchAIStates.h"

namespace game {

// With near 2 and range 14, a distance of 8 gives u = 0.5 and a volume of 0.25. A NaN distance is
// silent.
float GrimbyDread::nearness(float distance, float near, float range) {
    if (!(distance < range)) return 0;
    if (distance <= near || range <= near) return 1;
    const float u = (range - distance) / (range - near);
    return u * u;  // quiet far off, rising steeply at the end
}

float GrimbyDread::pace(float distance, float near, float range, float slow, float fast) {
    if (!(distance < range)) return 0;
    // A range no wider than near would divide by zero below, so it gives the full pace. At 8
    // metres the default settings give 60 + 90 × 6 / 12 = 105 beats.
    if (distance <= near || range <= near) return fast;
    return slow + (fast - slow) * (range - distance) / (range - near);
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
    // chaseEnded_ starts far in the past, so the first chase is not held back by the rest time.
    if (sees && !chasing_ && now - chaseEnded_ >= stingRest) {
        if (engine::AudioSource* v = voice.get(); v && chaseSting) v->playOneShot(chaseSting);
        ++stings;
    }
    // Holding him in mid-chase also lands here, so a release within stingRest resumes the chase
    // without a new sting.
    if (!sees && chasing_) chaseEnded_ = now;
    chasing_ = sees;

    // Read before the reset below; coming into range from silence then beats at once instead of
    // waiting out an interval.
    const bool wasBeating = beatsPerMinute > 0;
    heartbeatVolume = 0;
    beatsPerMinute = 0;
    if (engine::Camera* cam = listener.get(); cam && !held) {
        const float d = glm::distance(cam->object().transform().position(), object().transform().position());
        heartbeatVolume = nearness(d, heartbeatNear, heartbeatRange);
        beatsPerMinute = heartbeatVolume > 0 ? pace(d, heartbeatNear, heartbeatRange, slowBeatsPerMinute, fastBeatsPerMinute) : 0;
    }
    engine::AudioSource* h = heartbeat.get();
    if (h) h->volume = heartbeatVolume;
    if (!(beatsPerMinute > 0)) {
        if (h && h->isPlaying()) h->stop();
        return;
    }
    // The interval is measured from the last beat with this frame's pace, so a rush toward the
    // player quickens the very next beat rather than the one after it.
    if (!wasBeating || now - lastBeat_ >= 60.0 / beatsPerMinute) {
        // The next interval runs from this frame, so lateness is not made up: at 150 beats a
        // minute at least 0.4 seconds pass between beats.
        lastBeat_ = now;
        ++beats;
        if (h) {
            h->loop = false;
            h->play();
        }
    }
}

void GrimbyDread::onDisable() {
    if (engine::AudioSource* h = heartbeat.get()) h->stop();
    // Clearing the pace makes the first audible frame after switching on again start with a beat.
    heartbeatVolume = 0;
    beatsPerMinute = 0;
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
        .field("slowBeatsPerMinute", &GrimbyDread::slowBeatsPerMinute)
        .field("fastBeatsPerMinute", &GrimbyDread::fastBeatsPerMinute)
        .field("heartbeatVolume", &GrimbyDread::heartbeatVolume)
        .field("beatsPerMinute", &GrimbyDread::beatsPerMinute)
        .field("stings", &GrimbyDread::stings)
        .field("beats", &GrimbyDread::beats);
}

}  // namespace game
