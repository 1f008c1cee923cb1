#pragma once
// The desktop's sound: our mixer (the phone's too) played through SDL's audio output, which the
// window's library already brings. SDL's thread asks for each block and the mixer fills it.
// SDL_AUDIODRIVER=dummy gives a device that plays nothing (tests, benchmarks, soaks).
#include <memory>
#include <string>

#include "engine/audio/MixingAudioDevice.h"

namespace engine::platform {

class SdlAudioDevice : public MixingAudioDevice {
public:
    static constexpr int kSampleRate = 48000;  // frames a second
    static constexpr int kBlockFrames = 1024;  // frames SDL asks for at a time

    // Null with the reason when no output opens.
    static std::unique_ptr<SdlAudioDevice> open(std::string* why);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* name() const override { return "SDL"; }
    // The output SDL chose ("pulseaudio", "alsa", "dummy" ...).
    const std::string& driver() const { return driver_; }

private:
    SdlAudioDevice() : MixingAudioDevice(kSampleRate) {}
    unsigned device_ = 0;
    std::string driver_;
};

}  // namespace engine::platform
