// The native side of GameActivity: JNI_OnLoad attaches the host bridge while the app's class
// loader is current, nativeStart runs the game on its own thread, and touches and lifecycle
// changes arrive on the UI thread and are queued for the game thread to take between frames.
#include <android/log.h>
#include <jni.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "app/ExitPath.h"
#include "app/GameSetup.h"
#include "engine/host/jni/JniHost.h"
#include "engine/host/jni/JniString.h"

namespace {

constexpr const char* kTag = "grimby";

struct TouchEvent {
    int action;  // MotionEvent.ACTION_*
    int pointerId;
    float x, y;  // pixels, origin top left
};

enum Lifecycle { kResumed = 0, kPaused = 1, kDestroyed = 2 };

// Filled on the UI thread, emptied on the game thread.
struct PlatformEvents {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<TouchEvent> touches;
    bool paused = false;
    bool destroyed = false;
};

PlatformEvents& events() {
    static PlatformEvents e;
    return e;
}

std::atomic<bool> g_started{false};

void runGame(std::string contentDir, std::string dataDir) {
    setenv("GRIMBY_CONTENT", contentDir.c_str(), 1);
    app::Options options;
    options.dataDir = dataDir;
    options.survivesProgrammingFaults = true;  // a phone never stops on one of our own faults
    app::GameSetup game(options);
    engine::Engine& e = game.engine();
    e.log().addSink([](engine::LogLevel level, std::string_view line) {
        __android_log_print(level == engine::LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, kTag,
                            "%.*s", int(line.size()), line.data());
    });
    // Host callbacks from any Java thread land in the engine's queue from here on.
    game.setHost(std::make_unique<engine::JniHost>(e.messages()));
    if (!game.start()) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "start scene could not be loaded");
        return;
    }
    auto last = std::chrono::steady_clock::now();
    std::deque<TouchEvent> touches;
    while (true) {
        {
            PlatformEvents& ev = events();
            std::unique_lock lock(ev.mutex);
            // While paused the game waits: no frames, no clocks running.
            ev.changed.wait(lock, [&] { return !ev.paused || ev.destroyed; });
            if (ev.destroyed) break;
            touches.swap(ev.touches);
        }
        // The on-screen controls take these touches when their touch entry lands; until then
        // they are only drained so that the queue cannot grow.
        touches.clear();
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        e.runFrame(dt > 0.1 ? 0.1 : dt);  // a long stall (debugger, suspend) counts as one slow frame
        if (app::shouldQuit(e)) break;   // the publisher's exit dialog was confirmed: saved, leave
    }
}

void JNICALL nativeStart(JNIEnv* env, jclass, jobject activity, jstring contentDir, jstring dataDir) {
    try {
        engine::JniHost::setActivity(env, activity);
        if (g_started.exchange(true)) return;  // a recreated activity reuses the running game
        std::thread(runGame, engine::fromJavaString(env, contentDir), engine::fromJavaString(env, dataDir)).detach();
    } catch (const std::exception& ex) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "nativeStart: %s", ex.what());
    }
}

void JNICALL nativeTouch(JNIEnv*, jclass, jint action, jint pointerId, jfloat x, jfloat y) {
    PlatformEvents& ev = events();
    std::lock_guard lock(ev.mutex);
    ev.touches.push_back({action, pointerId, x, y});
}

void JNICALL nativeLifecycle(JNIEnv*, jclass, jint state) {
    PlatformEvents& ev = events();
    {
        std::lock_guard lock(ev.mutex);
        ev.paused = state == kPaused;
        if (state == kDestroyed) ev.destroyed = true;
    }
    ev.changed.notify_all();
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    try {
        engine::JniHost::attach(vm, env);
    } catch (const std::exception& ex) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "%s", ex.what());
        return JNI_ERR;  // System.loadLibrary fails: a broken build stops at load
    }
    jclass activity = env->FindClass("com/game/common/GameActivity");
    if (!activity) return JNI_ERR;
    // The NDK's jni.h takes const char*, a desktop JDK's char*: the casts fit both.
    static const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeStart"),
         const_cast<char*>("(Lcom/game/common/GameActivity;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeStart)},
        {const_cast<char*>("nativeTouch"), const_cast<char*>("(IIFF)V"), reinterpret_cast<void*>(&nativeTouch)},
        {const_cast<char*>("nativeLifecycle"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&nativeLifecycle)},
    };
    const jint registered = env->RegisterNatives(activity, natives, jint(std::size(natives)));
    env->DeleteLocalRef(activity);
    return registered == JNI_OK ? JNI_VERSION_1_6 : JNI_ERR;
}
