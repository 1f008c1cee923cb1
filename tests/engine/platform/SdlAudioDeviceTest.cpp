// The desktop's sound: the mixer played through SDL's output. SDL's dummy output consumes
// blocks as a real one would, without a sound card.
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/SdlAudioDevice.h"

using engine::platform::SdlAudioDevice;

TEST(SdlAudioDevice, OpensTheOutputAndPlaysVoicesOutThroughTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto device = SdlAudioDevice::open(&why);
    ASSERT_TRUE(device) << why;
    EXPECT_EQ(device->driver(), "dummy");
    EXPECT_STREQ(device->name(), "SDL");

    engine::VoiceStart shortOne;
    shortOne.clip = engine::AudioClip::silence("blip", 0.05, 48000);
    engine::VoiceStart looped = shortOne;
    looped.loop = true;
    const int a = device->start(shortOne), b = device->start(looped);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(device->activeVoices(), 2);
    // SDL's thread mixes block after block: the short voice ends, the looped one plays on. The
    // deadline only bounds a broken output; a working one needs a fraction of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device->activeVoices() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(device->activeVoices(), 1);
    device->stop(b);
    EXPECT_EQ(device->activeVoices(), 0);
    device.reset();  // closing waits for SDL's thread: nothing calls into a gone mixer
}
