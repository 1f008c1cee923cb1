#pragma once
// An audio device that mixes its voices itself into 16-bit stereo PCM, for outputs that only
// take a stream of samples (the phone's AudioTrack). The game thread starts, stops and moves
// voices; the output's thread calls render() for the next block. Spatial voices fall off as the
// inverse of their distance beyond 1 m (as OpenAL's default model does) and are panned by
// where they are to the listener's right or left.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class MixingAudioDevice : public AudioDevice {
public:
    explicit MixingAudioDevice(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    const char* name() const override { return "mixer"; }
    int start(const VoiceStart& v) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPosition(int voice, Vec3 position) override;
    void setListener(Vec3 position, Quat rotation) override;

    int sampleRate() const { return sampleRate_; }
    // Fills `frames` stereo frames (2 × frames samples, left first) with the mix and moves every
    // voice on by that much; voices that reach their clip's end without looping are done.
    void render(std::int16_t* out, int frames);
    int activeVoices() const;

private:
    struct Voice {
        int id;
        VoiceStart start;
        double cursor = 0;  // frames into the clip, at the clip's own rate
    };
    void gains(const Voice& v, float& left, float& right) const;

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> mix_;  // render's scratch, kept between calls
    Vec3 listener_{0};
    Quat listenerRotation_{1, 0, 0, 0};
    int nextId_ = 1;
};

}  // namespace engine
