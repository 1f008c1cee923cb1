/*
 * Records voices instead of sounding them: start appends the request under a new id, later calls
 * find it by that id and ignore unknown ones, and stop only marks the entry.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

SilentAudioDevice::Voice* SilentAudioDevice::find(int id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

int SilentAudioDevice::start(const VoiceStart& v) {
    // A refused start uses up no id.
    if (!v.clip) return 0;
    voices_.push_back({nextId_, v, false});
    return nextId_++;
}

void SilentAudioDevice::stop(int voice) {
    if (Voice* v = find(voice)) v->stopped = true;
}

void SilentAudioDevice::setVolume(int voice, float volume) {
    if (Voice* v = find(voice)) v->start.volume = volume;
}

void SilentAudioDevice::setPosition(int voice, Vec3 position) {
    if (Voice* v = find(voice)) v->start.position = position;
}

int SilentAudioDevice::activeVoices() const {
    int n = 0;
    for (auto& v : voices_) n += v.stopped ? 0 : 1;
    return n;
}

}  // namespace engine
