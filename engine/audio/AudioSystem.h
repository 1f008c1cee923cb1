#pragma once
// Sound for the engine: the device, the clip cache, and the frame step that ends voices whose
// clips have run out on the game clock.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Engine;
class AudioSource;

class AudioSystem : public System {
public:
    // Without a device, the silent one.
    explicit AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device = nullptr);

    AudioDevice& device() { return *device_; }
    // Sound goes to this device from now on (null: the silent one), e.g. the desktop's real
    // output once it opens. What sounds on the old device stops there; looping clips start
    // again on the new one, while clips and one-shots with an end keep their timing on the
    // game clock but finish silently (a device cannot start a voice part way through).
    // Returns the old device, quiet.
    std::unique_ptr<AudioDevice> setDevice(std::unique_ptr<AudioDevice> device);
    Engine& engine() { return engine_; }

    // A clip by resource path below contentDir + "/assets" ("sounds/key.ogg"), decoded once.
    // Null, with the path and reason logged at error level, when it cannot be loaded.
    AudioClipPtr loadClip(const std::string& path);
    // The same without a cache, for engines that have no AudioSystem.
    static AudioClipPtr loadClip(Engine& engine, const std::string& path);

    // Ends what has run its length, and moves the voices of spatial sources to where their
    // objects are now.
    void frame(float dt) override;

private:
    friend class AudioSource;
    void add(AudioSource& s);
    void remove(AudioSource& s);
    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::vector<Ref<AudioSource>> sources_;  // sources with something playing
};

// Scene files name clips by resource path: "clip": "sounds/door.wav"; null for none.
template <>
struct FieldCodec<AudioClipPtr> {
    static void read(AudioClipPtr& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const AudioClipPtr& v);
    static bool parse(AudioClipPtr&, std::string_view) { return false; }
};

class TypeRegistry;
void registerAudioTypes(TypeRegistry& types);
void addAudioSystems(Engine& engine);

}  // namespace engine
