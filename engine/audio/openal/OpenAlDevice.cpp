/*
 * Plays each voice as an OpenAL source, with one buffer shared by all voices of the same clip.
 * Impl owns the device, context, buffers and sources, and open() fills it step by step. Voices
 * that end by themselves are noticed only in reclaim(), which start() and playingVoices() run.
 * Stopping or changing a voice number that is no longer known does nothing.
 */
#include "engine/audio/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// The engine's +z is forward with +x right (left-handed); OpenAL's listener looks down -z with
// +x right. Mirroring z maps one onto the other.
void put(ALuint source, ALenum what, Vec3 v) { alSource3f(source, what, v.x, v.y, -v.z); }
}  // namespace

struct OpenAlDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Keyed by the clip's address. The shared pointer beside the buffer keeps the clip alive, so
    // the address cannot come to mean another clip while the entry exists.
    std::unordered_map<const AudioClip*, std::pair<AudioClipPtr, ALuint>> buffers;
    std::unordered_map<int, ALuint> voices;
    int nextId = 1;

    // The order matters: OpenAL refuses to delete a buffer that a source still uses, a context
    // should not be current when destroyed, and the device closes last. After an open() that
    // failed part way the maps are empty and the null handles are skipped.
    ~Impl() {
        for (auto& [id, s] : voices) {
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
        for (auto& [k, b] : buffers) alDeleteBuffers(1, &b.second);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    ALuint buffer(const AudioClipPtr& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.second;
        // Only the mono and stereo formats are used below. A result of 0 makes start() return 0 as
        // well, and since nothing is stored, the next start tries again.
        if (clip->channels < 1 || clip->channels > 2 || clip->samples.empty() || clip->sampleRate <= 0) return 0;
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples.data(),
                     ALsizei(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers[clip.get()] = {clip, b};
        return b;
    }

    // Sources that have played out are given back before new ones are made.
    void reclaim() {
        // Looping sources do not stop by themselves, so they stay until stop() is called. erase()
        // returns the next entry, which is why only the other branch advances.
        for (auto it = voices.begin(); it != voices.end();) {
            ALint state = AL_STOPPED;
            alGetSourcei(it->second, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                alDeleteSources(1, &it->second);
                it = voices.erase(it);
            } else {
                ++it;
            }
        }
    }
};

OpenAlDevice::OpenAlDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(std::string* error, const char* deviceName) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName);
    // Returning early here or below destroys impl, which closes whatever was already opened.
    if (!impl->device) {
        if (error) *error = "no OpenAL output device opened";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        if (error) *error = "OpenAL context refused";
        return nullptr;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(impl)));
}

int OpenAlDevice::start(const VoiceStart& v) {
    if (!v.clip) return 0;
    // An implementation has a limited number of sources, so finished ones are freed before another
    // is requested.
    impl_->reclaim();
    ALuint b = impl_->buffer(v.clip);
    if (!b) return 0;
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_BUFFER, ALint(b));
    alSourcef(s, AL_GAIN, std::clamp(v.volume, 0.0f, 1.0f));
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    if (v.spatial) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        put(s, AL_POSITION, v.position);
        // With the inverse clamped model the gain is 1.5 / distance between these limits: full up
        // to 1.5 m, 0.5 at 3 m, and 0.0375 from 40 m on, where it falls no further.
        alSourcef(s, AL_REFERENCE_DISTANCE, 1.5f);
        alSourcef(s, AL_MAX_DISTANCE, 40.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Flat sounds sit on the listener.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
    alSourcePlay(s);
    // Voices get numbers from this counter and not OpenAL's source names, which may be reused
    // after deletion. An old number thus cannot reach a newer voice.
    int id = impl_->nextId++;
    impl_->voices[id] = s;
    return id;
}

void OpenAlDevice::stop(int voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    impl_->voices.erase(it);
}

void OpenAlDevice::setVolume(int voice, float volume) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end())
        alSourcef(it->second, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlDevice::setPosition(int voice, Vec3 position) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end()) put(it->second, AL_POSITION, position);
}

void OpenAlDevice::setListener(Vec3 position, Quat rotation) {
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL wants a forward and an up vector, mirrored in z just like the positions. With no
    // rotation, forward (0, 0, 1) becomes (0, 0, -1), OpenAL's own default.
    Vec3 at = rotation * Vec3(0, 0, 1), up = rotation * Vec3(0, 1, 0);
    float orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

int OpenAlDevice::playingVoices() {
    impl_->reclaim();
    return int(impl_->voices.size());
}

}  // namespace engine
