/*
 * Feeds the mixer's blocks to a Java output object from a thread the device owns. open() makes the
 * object, the constructor starts the thread, and run() repeats render and write until it is told
 * to stop or a write fails. The pause and stop flags are guarded by this class's own mutex,
 * separate from the base class's private one, which guards the voices.
 */
#include "engine/audio/jni/AudioTrackDevice.h"

#include <vector>

#include "engine/host/jni/JniHost.h"
#include "engine/host/jni/LocalRef.h"

namespace engine {

namespace {

struct Output {
    jclass cls = nullptr;
    jmethodID create = nullptr, write = nullptr, pause = nullptr, play = nullptr, release = nullptr;
};

// Each lookup runs only if the one before it succeeded, because a failed GetMethodID leaves an
// exception pending and JNI forbids further lookups until it is cleared. A non-null release
// therefore proves that all five were found.
Output lookUp(JNIEnv* env) {
    Output o;
    o.cls = JniHost::appClass(env, AudioTrackDevice::kOutputClass);
    o.create = env->GetMethodID(o.cls, "<init>", "(I)V");
    if (o.create) o.write = env->GetMethodID(o.cls, "write", "([SI)I");
    if (o.write) o.pause = env->GetMethodID(o.cls, "pause", "()V");
    if (o.pause) o.play = env->GetMethodID(o.cls, "play", "()V");
    if (o.play) o.release = env->GetMethodID(o.cls, "release", "()V");
    if (env->ExceptionCheck() || !o.release) {
        env->ExceptionClear();
        throw HostCallFailed(std::string(AudioTrackDevice::kOutputClass) + " lacks its constructor or methods");
    }
    return o;
}

const Output& output(JNIEnv* env) {
    static std::mutex m;
    static Output o;
    std::lock_guard lock(m);
    // When lookUp throws, o stays unset, so a later call tries again. Once filled it is not
    // written again, so callers may read the reference without the lock.
    if (!o.cls) o = lookUp(env);
    return o;
}

}  // namespace

std::unique_ptr<AudioTrackDevice> AudioTrackDevice::open(int sampleRate, std::string* why) {
    try {
        JNIEnv* env = JniHost::threadEnv();
        const Output& o = output(env);
        LocalRef<jobject> made(env, env->NewObject(o.cls, o.create, jint(sampleRate)));
        if (env->ExceptionCheck() || !made) {
            LocalRef<jthrowable> ex(env, env->ExceptionOccurred());
            env->ExceptionClear();
            if (why) *why = "the platform gave no audio track";
            return nullptr;
        }
        // A local reference is valid only on the thread that made it; the writing thread and the
        // destructor need a global one.
        jobject global = env->NewGlobalRef(made.get());
        if (!global) {
            if (why) *why = "no global reference for the audio track";
            return nullptr;
        }
        return std::unique_ptr<AudioTrackDevice>(new AudioTrackDevice(sampleRate, global));
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return nullptr;
    }
}

// thread_ is declared last in the class, so the flags, the mutex and output_ are all initialised
// before run() can touch them. Keep it last.
AudioTrackDevice::AudioTrackDevice(int sampleRate, jobject output)
    : MixingAudioDevice(sampleRate), output_(output), thread_([this] { run(); }) {}

AudioTrackDevice::~AudioTrackDevice() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the waiting thread cannot miss the wake-up between testing
        // its condition and going to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    // The thread uses output_ until it ends, so the track is released only after the join. A write
    // in progress has to return first.
    thread_.join();
    try {
        JNIEnv* env = JniHost::threadEnv();
        env->CallVoidMethod(output_, output(env).release);
        env->ExceptionClear();
        env->DeleteGlobalRef(output_);
    } catch (const std::exception&) {
        // The VM is gone: so is the track.
    }
}

void AudioTrackDevice::setPaused(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    changed_.notify_all();
}

void AudioTrackDevice::run() {
    try {
        JNIEnv* env = JniHost::threadEnv();
        const Output& o = output(env);
        LocalRef<jshortArray> block(env, env->NewShortArray(2 * kBlockFrames));
        if (!block) {
            env->ExceptionClear();
            return;
        }
        std::vector<std::int16_t> pcm(2 * kBlockFrames);
        bool trackPaused = false;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (paused_ && !stopping_) {
                    // The Java call is made without the lock so that setPaused() and the
                    // destructor need not wait for it. An unpause that arrives in this gap is not
                    // lost, as the wait tests its condition before sleeping.
                    lock.unlock();
                    env->CallVoidMethod(output_, o.pause);
                    env->ExceptionClear();
                    trackPaused = true;
                    lock.lock();
                    changed_.wait(lock, [&] { return !paused_ || stopping_; });
                }
                // Also reached straight after the wait, so stopping wins over a pause still in
                // force.
                if (stopping_) return;
            }
            if (trackPaused) {
                env->CallVoidMethod(output_, o.play);
                env->ExceptionClear();
                trackPaused = false;
            }
            render(pcm.data(), kBlockFrames);
            env->SetShortArrayRegion(block.get(), 0, jsize(pcm.size()), reinterpret_cast<const jshort*>(pcm.data()));
            // The size is counted in shorts: 1024 stereo frames make 2048, which at 48000 Hz is
            // about 21 ms of sound.
            const jint written = env->CallIntMethod(output_, o.write, block.get(), jint(pcm.size()));
            if (env->ExceptionCheck() || written < 0) {
                env->ExceptionClear();
                return;  // the track is broken; the game plays on silently
            }
            ++blocks_;
        }
    } catch (const std::exception&) {
        // No VM for this thread: no sound, the game plays on.
    }
}

}  // namespace engine
