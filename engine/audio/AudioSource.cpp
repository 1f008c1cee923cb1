/*
 * Plays a source's main clip and its one-shots through the audio system's device, while deciding
 * from the game clock what still plays. play and playOneShot start a device voice and register the
 * source with the system; expire later stops and forgets whatever has run its length. Without an
 * audio system the timing works the same, just with no voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSystem* AudioSource::system() const { return engine().findSystem<AudioSystem>(); }

// A muted source still starts its voice, at volume 0, so its timing is unaffected.
static float voiceVolume(float volume, bool mute) { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem* sys = system();
    // The old voice has to be stopped before its id is overwritten, or nothing could reach it any
    // more.
    if (sys && voice_) sys->device().stop(voice_);
    voice_ = 0;
    playing_ = true;
    start_ = engine().clock().time();
    if (sys) {
        voice_ = sys->device().start({clip, voiceVolume(volume, mute), loop, spatial, object().transform().position()});
        sys->add(*this);
    }
}

void AudioSource::stop() {
    if (AudioSystem* sys = system(); sys && voice_) sys->device().stop(voice_);
    voice_ = 0;
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // A 2 second clip started at 10 plays until just before 12. A looping clip of zero length
    // counts as not playing.
    return loop ? clip->length() > 0 : engine().clock().time() - start_ < clip->length();
}

double AudioSource::time() const {
    if (!isPlaying()) return 0;
    double t = engine().clock().time() - start_;
    double len = clip->length();
    // 5 seconds after starting, a looping 2 second clip is at 1.
    return loop && len > 0 ? std::fmod(t, len) : t;
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    double end = engine().clock().time() + c->length();
    int voice = 0;
    AudioSystem* sys = system();
    // The product is clamped, not the scale: volume 0.5 with scale 3 plays at 1.
    if (sys) voice = sys->device().start({c, voiceVolume(volume * volumeScale, mute), false, spatial, object().transform().position()});
    // Recorded even when voice is 0, so a one-shot without a device voice still counts until its
    // end.
    oneShots_.push_back({voice, end});
    if (sys) sys->add(*this);
}

int AudioSource::oneShotsPlaying() const {
    double now = engine().clock().time();
    // Counted by time, because finished entries stay in the list until expire runs.
    return int(std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return now < s.end; }));
}

void AudioSource::expire(double now) {
    AudioSystem* sys = system();
    if (playing_ && !isPlaying()) {
        if (sys && voice_) sys->device().stop(voice_);
        voice_ = 0;
        playing_ = false;
    }
    // Also stops the voice of each entry it gives up. remove_if tests each entry once, so no voice
    // is stopped twice here.
    auto done = [&](const OneShot& s) {
        if (now < s.end) return false;
        if (sys && s.voice) sys->device().stop(s.voice);
        return true;
    };
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), done), oneShots_.end());
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // Ends only the main clip; the one-shots are stopped separately below, and their list is
    // cleared even without a system.
    stop();
    if (AudioSystem* sys = system()) {
        for (auto& s : oneShots_)
            if (s.voice) sys->device().stop(s.voice);
    }
    oneShots_.clear();
}

void AudioSource::onDestroy() {
    // Voices are stopped first, while their ids are still known, and then the source leaves the
    // system.
    onDisable();
    if (AudioSystem* sys = system()) sys->remove(*this);
}

void AudioSource::describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        .field("mute", &AudioSource::mute)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}

}  // namespace engine
