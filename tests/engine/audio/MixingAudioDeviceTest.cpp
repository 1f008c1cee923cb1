// The software mixer the phone's AudioTrack output plays: what comes out for each kind of
// voice, block by block.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/MixingAudioDevice.h"

namespace {

using engine::AudioClip;
using engine::MixingAudioDevice;
using engine::VoiceStart;

// Stereo samples are interleaved, left then right. The default rate equals the mixers' 48000, so
// one clip frame gives one output frame unless a test asks otherwise.
std::shared_ptr<const AudioClip> clip(std::vector<std::int16_t> samples, int rate = 48000, int channels = 1) {
    auto c = std::make_shared<AudioClip>();
    c->name = "test";
    c->sampleRate = rate;
    c->channels = channels;
    c->samples = std::move(samples);
    return c;
}

std::vector<std::int16_t> render(MixingAudioDevice& d, int frames) {
    // Two samples per frame, left and right. The buffer is prefilled with a nonzero value so that
    // a frame render() failed to write would not pass for silence.
    std::vector<std::int16_t> out(std::size_t(frames) * 2, 12345);
    d.render(out.data(), frames);
    return out;
}

TEST(Mixer, VoicesPlayAtTheirVolumeLoopOrEndAndSumWithoutWrapping) {
    MixingAudioDevice d(48000);
    const int once = d.start({clip(std::vector<std::int16_t>(10, 1000)), 0.5f, false});
    auto out = render(d, 16);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[2 * i], 500) << i;
        EXPECT_EQ(out[2 * i + 1], 500) << i;
    }
    for (int i = 10; i < 16; ++i) EXPECT_EQ(out[2 * i], 0) << "silence after the end, frame " << i;
    EXPECT_EQ(d.activeVoices(), 0) << "a voice that ran out is gone";
    d.stop(once);  // an ended voice's id is harmless

    const int loop = d.start({clip({100, 200, 300}), 1.0f, true});
    // Seven frames of a three-frame loop end after its first frame, so the next render starts at
    // 200.
    out = render(d, 7);
    const std::vector<std::int16_t> looped = {100, 100, 200, 200, 300, 300, 100, 100, 200, 200, 300, 300, 100, 100};
    EXPECT_EQ(out, looped);
    EXPECT_EQ(d.activeVoices(), 1);

    d.start({clip(std::vector<std::int16_t>(4, 30000)), 1.0f, false});
    d.start({clip(std::vector<std::int16_t>(4, 30000)), 1.0f, false});
    // The sum is 30000 + 30000 + 200 = 60200, beyond what 16 bits can hold.
    out = render(d, 1);
    EXPECT_EQ(out[0], 32767) << "clipped, not wrapped round to a negative";

    d.stop(loop);
    // Uses up the three frames left in each loud clip, so that the following block has to be
    // silent.
    render(d, 4);
    out = render(d, 4);
    EXPECT_EQ(out, std::vector<std::int16_t>(8, 0)) << "nothing left once every voice stopped or ended";
}

TEST(Mixer, ClipsOfOtherRatesAndChannelsAreResampledAndSpread) {
    MixingAudioDevice d(48000);
    d.start({clip({1000, 2000, 3000}, 24000), 1.0f, false});  // half the rate: each frame lasts two
    auto out = render(d, 6);
    // At half the rate each clip frame is held for two output frames, with no blending between
    // neighbours. All three are used up in six frames, leaving nothing to mix into the stereo clip
    // below.
    EXPECT_EQ(out, (std::vector<std::int16_t>{1000, 1000, 1000, 1000, 2000, 2000, 2000, 2000, 3000, 3000, 3000, 3000}));

    d.start({clip({100, -100, 200, -200}, 48000, 2), 1.0f, false});  // stereo keeps its sides
    out = render(d, 2);
    EXPECT_EQ(out, (std::vector<std::int16_t>{100, -100, 200, -200}));
}

TEST(Mixer, SpatialVoicesFallOffWithDistanceAndPanToTheirSide) {
    MixingAudioDevice d(48000);
    d.setListener({0, 0, 0}, engine::Quat(1, 0, 0, 0));
    // The clip loops so that the one voice lasts through all three renders while it is moved.
    VoiceStart near{clip(std::vector<std::int16_t>(8, 10000)), 1.0f, true, true, {1, 0, 0}};
    const int id = d.start(near);
    auto atOne = render(d, 1);
    EXPECT_GT(atOne[1], atOne[0] * 4) << "a voice to the listener's right is louder on the right";
    d.setPosition(id, {4, 0, 0});
    auto atFour = render(d, 1);
    // Loudness falls as one over the distance; the margin of 2 allows for rounding to whole
    // samples.
    EXPECT_NEAR(atFour[1], atOne[1] / 4.0, 2) << "four times as far, a quarter as loud";
    d.setPosition(id, {0, 0, 3});
    auto ahead = render(d, 1);
    EXPECT_EQ(ahead[0], ahead[1]) << "straight ahead: both sides alike";
}

}  // namespace
