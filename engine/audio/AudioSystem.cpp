/*
 * Keeps each clip decoded once per path, tracks the sources that have something sounding, and
 * drives one device that is never null. Sources enter the list through add(), and frame() expires
 * them against the game clock, moves the spatial voices and then drops the idle sources. A voice
 * number of 0 means there is no voice, so the stop and move calls are skipped for it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine), device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()) {}

AudioClipPtr AudioSystem::loadClip(Engine& engine, const std::string& path) {
    std::string root = joinPath(engine.config().contentDir, "assets");
    // Scene content supplies this path, so it is tested before it is joined to the root and before
    // the disk is touched.
    if (!staysInside(path)) {
        engine.log().error("audio clip path refused (must be relative and stay below " + root + "): \"" + path + "\"");
        return nullptr;
    }
    std::string file = joinPath(root, path);
    std::error_code ec;
    // With the error_code overload a failed lookup gives false instead of throwing, so it ends in
    // the same "not found" message as a missing file.
    if (!fs::is_regular_file(file, ec)) {
        engine.log().error("audio clip not found: " + file);
        return nullptr;
    }
    auto bytes = readFile(file);
    if (!bytes) {
        engine.log().error("audio clip unreadable: " + file);
        return nullptr;
    }
    std::string why;
    AudioClipPtr c = decodeAudio(*bytes, fs::path(path).stem().string(), &why);
    if (!c) engine.log().error("audio clip not loaded: " + file + ": " + why);
    return c;
}

AudioClipPtr AudioSystem::loadClip(const std::string& path) {
    // The key is the path text as given, so two spellings of one file are decoded and stored
    // separately.
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    AudioClipPtr c = loadClip(engine_, path);
    // Failures are not stored: the next request for the same path tries the disk again and logs
    // again.
    if (c) clips_[path] = c;
    return c;
}

void AudioSystem::add(AudioSource& s) {
    // A source that is already listed stays listed once, so frame() expires and moves it once per
    // frame.
    for (auto& r : sources_)
        if (r.get() == &s) return;
    sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [&](const Ref<AudioSource>& r) { return r.get() == &s; }),
                   sources_.end());
}

std::unique_ptr<AudioDevice> AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    // This must run while device_ is still the old device, because a voice number means something
    // only to the device that issued it. Zeroing the numbers keeps stale ones from reaching the
    // new device.
    for (auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s) continue;
        if (s->voice_) device_->stop(s->voice_);
        s->voice_ = 0;
        for (auto& o : s->oneShots_) {
            if (o.voice) device_->stop(o.voice);
            o.voice = 0;
        }
    }
    std::unique_ptr<AudioDevice> old = std::move(device_);
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    for (auto& r : sources_) {
        AudioSource* s = r.get();
        // One-shots and clips that do not loop keep voice 0 but stay listed until the clock ends
        // them. The volume is clamped, so a source at 1.5 restarts at 1, and a muted one restarts
        // at 0 so that its loop is already running.
        if (s && s->loop && s->isPlaying())
            s->voice_ = device_->start({s->clip, s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f), true, s->spatial,
                                        s->object().transform().position()});
    }
    return old;
}

void AudioSystem::frame(float) {
    // Expiry compares against the clock's absolute time, which is why the frame's own step is
    // unused.
    double now = engine_.clock().time();
    for (auto& r : sources_)
        if (AudioSource* s = r.get()) s->expire(now);
    // A door's creak or Grimby's steps follow what makes them.
    for (auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s || !s->spatial) continue;
        Vec3 p = s->object().transform().position();
        if (s->voice_) device_->setPosition(s->voice_, p);
        for (auto& o : s->oneShots_)
            if (o.voice) device_->setPosition(o.voice, p);
    }
    // Keep only sources with something left to end.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [](const Ref<AudioSource>& r) {
                                      AudioSource* s = r.get();
                                      // A Ref that no longer leads to a source reads as null and
                                      // is dropped here too.
                                      return !s || (!s->playing_ && s->oneShots_.empty());
                                  }),
                   sources_.end());
}

void FieldCodec<AudioClipPtr>::read(AudioClipPtr& v, const Json& j, LoadContext& c, const std::string& p) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) c.fail(p, "a resource path of an audio clip or null");
    std::string path = c.string(j, p);
    Engine& e = c.engine();
    AudioSystem* sys = e.findSystem<AudioSystem>();
    v = sys ? sys->loadClip(path) : AudioSystem::loadClip(e, path);
}

std::string FieldCodec<AudioClipPtr>::text(const AudioClipPtr& v) { return v ? "\"" + v->name + "\"" : "null"; }

void registerAudioTypes(TypeRegistry& types) { types.add<AudioSource>("AudioSource"); }

void addAudioSystems(Engine& engine) {
    // A second call keeps the existing system, with its cache and device.
    if (!engine.findSystem<AudioSystem>()) engine.addSystem<AudioSystem>(engine);
}

}  // namespace engine
