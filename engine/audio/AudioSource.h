#pragma once
// A sound emitter on a scene object. Playing is timed on the game clock: a source plays its
// clip from play() until the clip's length has passed (forever when looping), so headless
// runs see the same "still playing" as a device would. One-shots overlap with each other
// and with the clip, and do not count for isPlaying().
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;        // 0..1
    bool loop = false;
    bool playOnAwake = true; // starts the clip whenever the source becomes active and enabled
    bool spatial = false;    // placed in the world rather than heard flat
    bool mute = false;

    // Starts the clip from its beginning (restarting it when playing). Nothing happens
    // without a clip or on a source that is not active and enabled.
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 when not playing.
    double time() const;
    // Plays clip once at volume × volumeScale, beside whatever already plays.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    int oneShotsPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(TypeInfo<AudioSource>& t);

private:
    friend class AudioSystem;
    struct OneShot { int voice; double end; };
    AudioSystem* system() const;
    void expire(double now);  // ends what has run its length
    bool playing_ = false;
    double start_ = 0;        // game clock
    int voice_ = 0;           // device voice of the clip
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
