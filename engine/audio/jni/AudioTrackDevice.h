#pragma once
// The phone's sound: our mixer's PCM written to the platform's AudioTrack through the Java side
// (com.game.common.AudioOut), so no library beyond the platform's own is needed. A thread of the
// device mixes a block and writes it; the write blocks while the track's buffer is full, which
// paces the mixing to the playback. The JNI bridge must be attached.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <jni.h>

#include "engine/audio/MixingAudioDevice.h"

namespace engine {

class AudioTrackDevice : public MixingAudioDevice {
public:
    static constexpr const char* kOutputClass = "com.game.common.AudioOut";
    static constexpr int kBlockFrames = 1024;

    // Null with the reason when the Java side gives no output (no class, no track).
    static std::unique_ptr<AudioTrackDevice> open(int sampleRate, std::string* why);
    // Stops the thread and releases the track.
    ~AudioTrackDevice() override;

    const char* name() const override { return "AudioTrack"; }
    // While paused (the app in the background) nothing is written and the track is paused.
    void setPaused(bool paused);
    long blocksWritten() const { return blocks_; }

private:
    AudioTrackDevice(int sampleRate, jobject output);
    void run();

    jobject output_;  // global reference to the AudioOut
    std::mutex mutex_;
    std::condition_variable changed_;
    bool paused_ = false;
    bool stopping_ = false;
    std::atomic<long> blocks_{0};
    std::thread thread_;
};

}  // namespace engine
