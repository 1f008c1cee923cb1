// Switching the audio system's device while sources sound, and spatial voices following
// their objects.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The audio system owns the device; first is only a view of it, taken before the move empties d.
struct World {
    TypeRegistry types;
    std::unique_ptr<Engine> e;
    AudioSystem* audio = nullptr;
    SilentAudioDevice* first = nullptr;
    World() {
        registerCoreTypes(types);
        registerAudioTypes(types);
        e = std::make_unique<Engine>(types);
        auto d = std::make_unique<SilentAudioDevice>();
        first = d.get();
        audio = &e->addSystem<AudioSystem>(*e, std::move(d));
    }
    AudioSource& source(const char* name, double seconds, bool loop, bool spatial) {
        auto& s = e->createObject(name).addComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = AudioClip::silence(name, seconds);
        s.loop = loop;
        s.spatial = spatial;
        s.volume = 0.5f;
        // A frame of zero length lets the new source settle without moving the game clock.
        // playOnAwake is cleared beforehand, so the source stays quiet until a test plays it.
        e->runFrame(0);
        return s;
    }
};

constexpr double kDt = 0.125;

}  // namespace

TEST(AudioDevice, SwitchingMovesLoopsOverAndLetsTimedSoundsFinishSilently) {
    World w;
    AudioSource& hum = w.source("Hum", 0.5, true, true);
    hum.object().transform().setPosition({1, 2, 3});
    AudioSource& creak = w.source("Creak", 1.0, false, false);
    hum.play();
    creak.play();
    creak.playOneShot(AudioClip::silence("Click", 0.25));
    w.e->runFrame(kDt);
    // Two clips and one one-shot, each with its own voice.
    ASSERT_EQ(w.first->activeVoices(), 3);

    auto next = std::make_unique<SilentAudioDevice>();
    SilentAudioDevice* second = next.get();
    // The old device is handed back to the caller. Keeping it in old is what leaves w.first valid
    // for the checks that follow.
    std::unique_ptr<AudioDevice> old = w.audio->setDevice(std::move(next));
    EXPECT_EQ(old.get(), w.first);
    EXPECT_EQ(&w.audio->device(), second);
    EXPECT_EQ(w.first->activeVoices(), 0) << "nothing is left sounding on the old device";
    ASSERT_EQ(second->activeVoices(), 1) << "only the loop starts again";
    const VoiceStart& v = second->voices()[0].start;
    EXPECT_EQ(v.clip, hum.clip);
    EXPECT_TRUE(v.loop);
    EXPECT_TRUE(v.spatial);
    EXPECT_FLOAT_EQ(v.volume, 0.5f);
    EXPECT_EQ(v.position, Vec3(1, 2, 3));

    // The creak keeps its length on the game clock, with no voice to stop when it ends.
    EXPECT_TRUE(creak.isPlaying());
    EXPECT_EQ(creak.oneShotsPlaying(), 1);
    // Eight steps add 1 s to the 0.125 s already played, which is past the creak's 1 s and the
    // click's 0.25 s, while the hum keeps looping.
    for (int i = 0; i < 8; ++i) w.e->runFrame(kDt);
    EXPECT_FALSE(creak.isPlaying());
    EXPECT_EQ(creak.oneShotsPlaying(), 0);
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_EQ(second->activeVoices(), 1);

    // Stopping reaches the voice on the new device; no device at all is the silent one.
    hum.stop();
    EXPECT_EQ(second->activeVoices(), 0);
    // The returned device is dropped here and destroyed with its pointer, so second must not be
    // used from this point on.
    w.audio->setDevice(nullptr);
    EXPECT_STREQ(w.audio->device().name(), "silent");
}

TEST(AudioDevice, SpatialVoicesFollowTheirObjectsAndFlatOnesStayPut) {
    World w;
    AudioSource& steps = w.source("Steps", 4, false, true);
    AudioSource& music = w.source("Music", 4, true, false);
    steps.play();
    steps.playOneShot(AudioClip::silence("Growl", 4));
    music.play();
    // The objects move after their voices have started, so the new place can reach the device only
    // through the next frame's update.
    steps.object().transform().setPosition({5, 0, -2});
    music.object().transform().setPosition({9, 9, 9});
    w.e->runFrame(kDt);
    const auto& voices = w.first->voices();
    // Voices are listed in the order they started: the steps' clip, the growl, then the music.
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].start.position, Vec3(5, 0, -2)) << "the clip's voice moved";
    EXPECT_EQ(voices[1].start.position, Vec3(5, 0, -2)) << "the one-shot's voice moved";
    EXPECT_EQ(voices[2].start.position, Vec3(0)) << "a flat voice has no place";
}
