/*
 * Mixes the active voices into interleaved 16-bit stereo. Each voice holds its own start settings
 * and a fractional read position. The setters change that state under the mutex, and render()
 * holds the same mutex for a whole block, so a change is heard from the next block on.
 */
#include "engine/audio/MixingAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

int MixingAudioDevice::start(const VoiceStart& v) {
    // render() relies on this check: it reads samples without testing for an empty clip, and a
    // length of 0 would make its fmod yield NaN. The result 0 cannot clash with a voice, since ids
    // start at 1.
    if (!v.clip || v.clip->frames() == 0 || v.clip->channels < 1 || v.clip->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    voices_.push_back({nextId_, v, 0});
    return nextId_++;
}

void MixingAudioDevice::stop(int voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void MixingAudioDevice::setVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.start.volume = volume;
}

void MixingAudioDevice::setPosition(int voice, Vec3 position) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.start.position = position;
}

void MixingAudioDevice::setListener(Vec3 position, Quat rotation) {
    std::lock_guard lock(mutex_);
    listener_ = position;
    listenerRotation_ = rotation;
}

int MixingAudioDevice::activeVoices() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

// Reads the listener, so the caller must hold the mutex.
void MixingAudioDevice::gains(const Voice& v, float& left, float& right) const {
    const float volume = std::clamp(v.start.volume, 0.0f, 1.0f);
    if (!v.start.spatial) {
        left = right = volume;
        return;
    }
    const Vec3 to = v.start.position - listener_;
    const float distance = glm::length(to);
    const float fall = 1.0f / std::max(1.0f, distance);
    // Constant power across the pan, centre at equal gains.
    float side = 0;
    // A voice right at the listener has no direction; side stays 0 and it is heard in the centre.
    if (distance > 1e-4f) side = glm::dot(to / distance, listenerRotation_ * Vec3(1, 0, 0));
    // Maps side from -1..1 to an angle of 0..π/2. Side 0 gives π/4, where cos and sin are 0.7071,
    // and the factor 1.4142 brings both gains back to 1. Side 1 gives left 0 and right 1.4142. At
    // 4 m both are then scaled by 0.25.
    const float angle = (std::clamp(side, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
    left = volume * fall * std::cos(angle) * 1.41421356f;
    right = volume * fall * std::sin(angle) * 1.41421356f;
}

void MixingAudioDevice::render(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    mix_.assign(std::size_t(frames) * 2, 0.0f);
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.start.clip;
        const double length = double(clip.frames());
        // A 24000 Hz clip on a 48000 Hz output steps by 0.5, so each of its frames is used twice;
        // there is no interpolation.
        const double step = double(clip.sampleRate) / sampleRate_;
        float left = 0, right = 0;
        gains(v, left, right);
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= length) {
                if (!v.start.loop) break;
                // Keeps the overshoot so that loops do not drift: with a length of 100, a cursor
                // of 100.5 goes on at 0.5.
                v.cursor = std::fmod(v.cursor, length);
            }
            const std::size_t at = std::size_t(v.cursor) * std::size_t(clip.channels);
            const float l = clip.samples[at];
            const float r = clip.channels > 1 ? clip.samples[at + 1] : l;
            mix_[2 * i] += l * left;
            mix_[2 * i + 1] += r * right;
            v.cursor += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.start.loop && v.cursor >= double(v.start.clip->frames()); });
    // Voices are summed as floats and limited only here: 30000 + 10000 becomes 32767 instead of
    // wrapping round.
    for (std::size_t i = 0; i < mix_.size(); ++i)
        out[i] = std::int16_t(std::lround(std::clamp(mix_[i], -32768.0f, 32767.0f)));
}

}  // namespace engine
