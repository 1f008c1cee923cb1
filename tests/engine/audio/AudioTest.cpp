/*
 * Checks audio from file to speaker: decoding WAV and Ogg Vorbis into clips, then playing clips
 * through sources timed by the game clock. Decoding tests feed either asset files or headers built
 * byte by byte, and expect a null clip with a reason on failure. Playback tests step frames of 1/8
 * s and compare what the source reports with the voices that the silent device recorded. Some
 * cases run without an AudioSystem as well, since loading and timing must work there too.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/SceneLoader.h"

using namespace engine;

namespace {

// The content root comes from GRIMBY_CONTENT, or is "content" below the working directory when
// that is unset. Clip paths in these tests are relative to its test-assets folder.
std::string contentDir() {
    const char* c = std::getenv("GRIMBY_CONTENT");
    return std::string(c ? c : "content") + "/test-assets";
}

// Without the system no device is created and device stays null, so a test that runs both ways
// must check before using it.
struct AudioWorld {
    TypeRegistry types;
    std::unique_ptr<Engine> e;
    SilentAudioDevice* device = nullptr;
    explicit AudioWorld(bool withSystem = true) {
        registerCoreTypes(types);
        registerAudioTypes(types);
        EngineConfig cfg;
        cfg.contentDir = contentDir();
        e = std::make_unique<Engine>(types, cfg);
        if (withSystem) {
            auto d = std::make_unique<SilentAudioDevice>();
            device = d.get();
            e->addSystem<AudioSystem>(*e, std::move(d));
        }
    }
    AudioSource& source(const char* name = "Speaker") {
        auto& s = e->createObject(name).addComponent<AudioSource>();
        s.playOnAwake = false;
        // The zero-length frame gets the source past its creation without spending game time, so
        // later frame counts start from 0.
        e->runFrame(0);
        return s;
    }
};

// Frames of 1/8 s add up exactly on the game clock.
constexpr double kDt = 0.125;

}  // namespace

TEST(AudioClips, DecodeWaveAndOggVorbis) {
    AudioWorld w;
    auto& sys = w.e->system<AudioSystem>();
    AudioClipPtr wav = sys.loadClip("sounds/tone.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->name, "tone");
    EXPECT_EQ(wav->sampleRate, 8000);
    EXPECT_EQ(wav->channels, 1);
    // 4000 frames at 8000 per second make the 0.5 s checked next.
    EXPECT_EQ(wav->frames(), 4000u);
    EXPECT_DOUBLE_EQ(wav->length(), 0.5);
    // The tone is there, not silence: a 440 Hz sine at 8000/32767 peaks near 8000.
    int peak = 0;
    // Widening to int first keeps the absolute value of -32768 representable.
    for (auto s : wav->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_NEAR(peak, 8000, 50);

    AudioClipPtr ogg = sys.loadClip("sounds/tone.ogg");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->sampleRate, 22050);
    EXPECT_EQ(ogg->channels, 2);
    EXPECT_NEAR(ogg->length(), 1.0, 0.01);
    EXPECT_EQ(sys.loadClip("sounds/tone.ogg").get(), ogg.get()) << "cached by path";
}

TEST(AudioClips, BadOrMissingFilesAreClearErrors) {
    struct Case { const char* path; const char* reason; };
    const Case cases[] = {
        {"sounds/none.wav", "not found"},
        {"bad/truncated.wav", "truncated"},
        {"bad/float.wav", "not PCM"},
        {"bad/garbage.ogg", "Ogg Vorbis"},
        {"bad/truncated.ogg", "Ogg Vorbis"},
        {"ui/button.png", "neither"},
        {"../assets/sounds/tone.wav", "refused"},
    };
    // Both ways of loading are tried: the system's own cached loadClip(), and the static one that
    // needs only an engine. The second runs in a world without an audio system, and both must
    // report alike.
    for (bool cached : {true, false}) {
        AudioWorld w(cached);
        for (const Case& c : cases) {
            // A fresh capture for each case makes the count of one line belong to this path alone.
            LogCapture log(w.e->log());
            AudioClipPtr clip = cached ? w.e->system<AudioSystem>().loadClip(c.path) : AudioSystem::loadClip(*w.e, c.path);
            EXPECT_EQ(clip, nullptr) << c.path;
            ASSERT_EQ(log.lines().size(), 1u) << c.path;
            EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.lines()[0].text.find(c.path), std::string::npos) << log.lines()[0].text;
            EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
        }
    }
}

TEST(AudioClips, WaveReaderStaysInsideHostileHeaders) {
    std::string why;
    // Builds a WAV file with one 16-bit mono sample at 8 kHz, whose two chunk sizes the caller may
    // falsify. The sizes are copied from memory as they lie, which gives the format's byte order
    // on a little-endian machine.
    auto header = [](std::uint32_t fmtSize, std::uint32_t dataSize) {
        std::string s = "RIFF\xff\xff\xff\xffWAVEfmt ";
        s.append(reinterpret_cast<const char*>(&fmtSize), 4);
        // The length is spelled out because the bytes contain zeros; without it the string would
        // end after the first byte.
        s += std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);
        s += "data";
        s.append(reinterpret_cast<const char*>(&dataSize), 4);
        return s + "\x01\x02";
    };
    EXPECT_EQ(decodeWav(header(16, 0xFFFFFFF0u), "x", &why), nullptr);  // data larger than the file
    EXPECT_EQ(decodeWav(header(0xFFFFFFF0u, 2), "x", &why), nullptr);   // format chunk larger than the file
    EXPECT_EQ(decodeWav(header(8, 2), "x", &why), nullptr);             // format chunk too short
    EXPECT_EQ(decodeWav("RIFF", "x", &why), nullptr);
    // The same builder with true sizes decodes, which shows that the refusals above come from the
    // sizes and not from the rest of the header.
    AudioClipPtr ok = decodeWav(header(16, 2), "x", &why);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(ok->frames(), 1u);
}

TEST(AudioClips, WaveSamplesAreReadLittleEndianAndEightBitOnesCentred) {
    // Mono at 8 kHz, with the given sample size and data bytes.
    auto wave = [](int bits, const std::string& data) {
        const int bytes = bits / 8;
        static const char head[] = "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00";
        // Taking the array's size less its terminator keeps the zero bytes inside the header.
        std::string s(head, sizeof head - 1);
        const std::uint32_t byteRate = 8000u * std::uint32_t(bytes);
        s.append(reinterpret_cast<const char*>(&byteRate), 4);
        // With one channel, a whole frame is as large as one sample: 2 bytes at 16 bits, 1 byte at
        // 8.
        s += char(bytes);
        s += '\0';
        s += char(bits);
        s += '\0';
        s += "data";
        const std::uint32_t size = std::uint32_t(data.size());
        s.append(reinterpret_cast<const char*>(&size), 4);
        return s + data;
    };
    std::string why;
    AudioClipPtr sixteen = decodeWav(wave(16, std::string("\x01\x00\xfe\xff\x34\x12\x00\x80\xff\x7f", 10)), "x", &why);
    ASSERT_TRUE(sixteen) << why;
    // The low byte comes first: fe ff is 0xfffe, which is -2 when signed, and 00 80 is -32768.
    EXPECT_EQ(sixteen->samples, (std::vector<std::int16_t>{1, -2, 0x1234, -32768, 32767}));
    AudioClipPtr eight = decodeWav(wave(8, std::string("\x00\x80\xff", 3)), "x", &why);
    ASSERT_TRUE(eight) << why;
    // Eight-bit samples are unsigned around 128 and are scaled by 256: 0 gives -32768, 128 gives
    // 0, and 255 gives 127 * 256 = 32512.
    EXPECT_EQ(eight->samples, (std::vector<std::int16_t>{-32768, 0, 32512}));
}

TEST(AudioSources, PlayingLastsExactlyTheClipsLengthOnTheGameClock) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.clip = AudioClip::silence("step", 0.5);
    s.play();
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
        // Sampled before the frame runs, so entry i describes the moment i * 0.125 s after play().
        seen.push_back(s.isPlaying());
        w.e->runFrame(kDt);
    }
    // 0, 0.125, 0.25, 0.375 into the clip: playing; 0.5 and after: done.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(w.device->activeVoices(), 0) << "the device voice ends with it";
    // The device's list still holds the ended voice; only activeVoices() leaves it out.
    ASSERT_EQ(w.device->voices().size(), 1u);

    // The game clock, not real time: a stopped clock keeps it playing.
    s.play();
    w.e->clock().setTimeScale(0);
    for (int i = 0; i < 10; ++i) w.e->runFrame(kDt);
    EXPECT_TRUE(s.isPlaying());
    w.e->clock().setTimeScale(1);
    // The whole 0.5 s is still to be played, since the ten frames with a stopped clock used none
    // of it.
    for (int i = 0; i < 4; ++i) w.e->runFrame(kDt);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSources, LoopStopRestartAndWithoutASystem) {
    for (bool withSystem : {true, false}) {
        AudioWorld w(withSystem);
        AudioSource& s = w.source();
        s.clip = AudioClip::silence("hum", 0.25);
        s.loop = true;
        s.play();
        // Nine steps are 1.125 s: four full rounds of 0.25 s and 0.125 s into the fifth.
        for (int i = 0; i < 9; ++i) w.e->runFrame(kDt);
        EXPECT_TRUE(s.isPlaying()) << withSystem;
        EXPECT_DOUBLE_EQ(s.time(), 0.125) << withSystem;
        s.stop();
        EXPECT_FALSE(s.isPlaying());
        s.loop = false;
        s.play();
        w.e->runFrame(kDt);
        s.play();  // restarts from the beginning
        // Without the restart the clip would reach its 0.25 s here and be over; counted from the
        // second play() it is only halfway.
        w.e->runFrame(kDt);
        EXPECT_TRUE(s.isPlaying()) << withSystem;
        w.e->runFrame(kDt);
        EXPECT_FALSE(s.isPlaying()) << withSystem;
        if (withSystem) {
            EXPECT_EQ(w.device->activeVoices(), 0);
        }
    }
}

TEST(AudioSources, OneShotsOverlapAndDoNotCountAsTheClip) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.volume = 0.8f;
    auto a = AudioClip::silence("a", 0.25), b = AudioClip::silence("b", 0.5);
    s.playOneShot(a, 0.5f);
    s.playOneShot(b);
    s.playOneShot(nullptr);  // nothing
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(w.device->activeVoices(), 2);
    // The source's volume and the one-shot's own are multiplied: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(w.device->voices()[0].start.volume, 0.4f);
    // Two steps reach 0.25 s and end a; two more reach 0.5 s and end b.
    w.e->runFrame(kDt);
    w.e->runFrame(kDt);
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    EXPECT_EQ(w.device->activeVoices(), 1);
    w.e->runFrame(kDt);
    w.e->runFrame(kDt);
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_EQ(w.device->activeVoices(), 0);
}

TEST(AudioSources, InactiveSourcesStaySilentAndPlayOnAwakeStarts) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.clip = AudioClip::silence("x", 1);
    s.object().setActive(false);
    // Requests made while the object is inactive are dropped: neither the clip nor the one-shot
    // counts as playing.
    s.play();
    s.playOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    s.object().setActive(true);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    s.object().setActive(false);  // switching off ends the sound
    w.e->runFrame(0);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(w.device->activeVoices(), 0);

    SceneLoader loader(*w.e);
    auto staged = loader.readText(
        R"([{"name": "Door", "components": [{"type": "AudioSource", "clip": "sounds/tone.wav", "playOnAwake": true}]},
            {"name": "Key", "components": [{"type": "AudioSource", "clip": "sounds/none.ogg"}]}])", "scene");
    loader.goLive(staged);
    // The door's clip starts during this first frame after going live. The key's missing file
    // leaves its clip null without keeping the scene from loading.
    w.e->runFrame(kDt);
    AudioSource* door = w.e->findPath("Door")->getComponent<AudioSource>();
    ASSERT_TRUE(door->clip);
    EXPECT_TRUE(door->isPlaying());
    AudioSource* key = w.e->findPath("Key")->getComponent<AudioSource>();
    EXPECT_EQ(key->clip, nullptr);
    key->play();  // no clip: nothing, no crash
    EXPECT_FALSE(key->isPlaying());
}
