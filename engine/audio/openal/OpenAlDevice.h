#pragma once
// Sound through OpenAL Soft: every voice a source, spatial ones placed in the world and heard
// from the listener (the camera). No OpenAL type leaves this file.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice : public AudioDevice {
public:
    // The system's default output; null with the reason when none opens (then the silent
    // device is the one to use). deviceName picks one by name.
    static std::unique_ptr<OpenAlDevice> open(std::string* error, const char* deviceName = nullptr);
    ~OpenAlDevice() override;

    const char* name() const override { return "openal"; }
    int start(const VoiceStart& v) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPosition(int voice, Vec3 position) override;
    void setListener(Vec3 position, Quat rotation) override;

    // Voices still sounding (finished ones are reclaimed as they are found).
    int playingVoices();

    struct Impl;

private:
    explicit OpenAlDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
