#pragma once
// Where sound goes. The desktop build plays through a real device; headless runs use the
// silent one, which keeps the voices it was given so tests can look at them.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

struct VoiceStart {
    AudioClipPtr clip;
    float volume = 1;    // 0..1, source volume × one-shot scale
    bool loop = false;
    bool spatial = false;
    Vec3 position{0};    // world, for spatial voices
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Returns a voice id > 0, or 0 when the voice could not start.
    virtual int start(const VoiceStart& v) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void setPosition(int voice, Vec3 position) = 0;
    virtual void setListener(Vec3 /*position*/, Quat /*rotation*/) {}
};

class SilentAudioDevice : public AudioDevice {
public:
    struct Voice { int id; VoiceStart start; bool stopped = false; };

    const char* name() const override { return "silent"; }
    int start(const VoiceStart& v) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPosition(int voice, Vec3 position) override;

    // Every voice started, stopped ones included, in order.
    const std::vector<Voice>& voices() const { return voices_; }
    int activeVoices() const;

private:
    Voice* find(int id);
    std::vector<Voice> voices_;
    int nextId_ = 1;
};

}  // namespace engine
