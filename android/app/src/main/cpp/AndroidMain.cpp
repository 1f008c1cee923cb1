// The native side of GameActivity: JNI_OnLoad attaches the host bridge while the app's class
// loader is current and registers the activity's natives, which hand everything to the
// GameShell (the game thread and what it takes between frames).
#include <jni.h>

#include <exception>
#include <string>

#include "GameShell.h"
#include "NativeWindow.h"
#include "ShellLog.h"
#include "TouchInput.h"
#include "engine/host/jni/JniHost.h"
#include "engine/host/jni/JniString.h"

namespace {

using shell::GameShell;

constexpr const char* kActivityClass = "com/game/common/GameActivity";

// No C++ exception may cross back into the VM: each native ends here with one log line.
template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        shell::logLine(shell::LogLevel::Error, std::string(what) + ": " + e.what());
    } catch (...) {
        shell::logLine(shell::LogLevel::Error, std::string(what) + " failed");
    }
}

void JNICALL nativeCreate(JNIEnv* env, jclass, jobject activity, jstring contentDir, jstring dataDir) {
    guarded("nativeCreate", [&] {
        GameShell::instance().create(env, activity, engine::fromJavaString(env, contentDir),
                                     engine::fromJavaString(env, dataDir));
    });
}

void JNICALL nativeSurface(JNIEnv* env, jclass, jobject surface, jint, jint) {
    guarded("nativeSurface", [&] {
        std::unique_ptr<shell::NativeWindow> window;
        if (surface) {
            std::string why;
            window = shell::windowFromSurface(env, surface, &why);
            if (!window) shell::logLine(shell::LogLevel::Error, "surface refused: " + why);
        }
        GameShell::instance().setWindow(std::move(window));
    });
}

void JNICALL nativeTouch(JNIEnv* env, jclass, jint action, jint actionIndex, jint count, jintArray ids,
                         jfloatArray xs, jfloatArray ys) {
    guarded("nativeTouch", [&] {
        constexpr int kMax = 16;
        if (count < 1 || count > kMax || env->GetArrayLength(ids) < count || env->GetArrayLength(xs) < count ||
            env->GetArrayLength(ys) < count)
            return;
        jint id[kMax];
        jfloat x[kMax], y[kMax];
        env->GetIntArrayRegion(ids, 0, count, id);
        env->GetFloatArrayRegion(xs, 0, count, x);
        env->GetFloatArrayRegion(ys, 0, count, y);
        GameShell::instance().touch(shell::pointerEvents(action, actionIndex, count, id, x, y));
    });
}

void JNICALL nativeResume(JNIEnv*, jclass) { guarded("nativeResume", [] { GameShell::instance().resume(); }); }
void JNICALL nativePause(JNIEnv*, jclass) { guarded("nativePause", [] { GameShell::instance().pause(); }); }
void JNICALL nativeDestroy(JNIEnv*, jclass, jboolean finishing) {
    guarded("nativeDestroy", [&] { GameShell::instance().destroy(finishing == JNI_TRUE); });
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    try {
        // The scene's host class is the activity class itself: checked here, so a build whose
        // activity lacks it stops at load with the reason instead of failing every host call.
        engine::JniHost::attach(vm, env, {"com.game.common.GameActivity"});
    } catch (const std::exception& ex) {
        shell::logLine(shell::LogLevel::Error, ex.what());
        return JNI_ERR;  // System.loadLibrary fails: a broken build stops at load
    }
    jclass activity = env->FindClass(kActivityClass);
    if (!activity) return JNI_ERR;
    // The NDK's jni.h takes const char*, a desktop JDK's char*: the casts fit both.
    static const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeCreate"),
         const_cast<char*>("(Lcom/game/common/GameActivity;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeCreate)},
        {const_cast<char*>("nativeSurface"), const_cast<char*>("(Landroid/view/Surface;II)V"),
         reinterpret_cast<void*>(&nativeSurface)},
        {const_cast<char*>("nativeTouch"), const_cast<char*>("(III[I[F[F)V"), reinterpret_cast<void*>(&nativeTouch)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeResume)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativePause)},
        {const_cast<char*>("nativeDestroy"), const_cast<char*>("(Z)V"), reinterpret_cast<void*>(&nativeDestroy)},
    };
    const jint registered = env->RegisterNatives(activity, natives, jint(std::size(natives)));
    env->DeleteLocalRef(activity);
    if (registered != JNI_OK) {
        shell::logLine(shell::LogLevel::Error, "the natives of GameActivity do not match its declarations");
        return JNI_ERR;
    }
    return JNI_VERSION_1_6;
}
