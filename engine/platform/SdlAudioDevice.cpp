#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdint>

namespace engine::platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = std::string("no audio output: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    SDL_AudioSpec want{}, got{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.userdata = d.get();
    want.callback = [](void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioDevice*>(self)->render(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    };
    // The format is fixed (SDL converts if the output wants another): the mixer writes 16-bit stereo.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (d->device_ == 0) {
        if (why) *why = std::string("no audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (const char* name = SDL_GetCurrentAudioDriver()) d->driver_ = name;
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    // Closing waits for a callback under way, so the mixer outlives every call into it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine::platform
