// The platform log of the desktop build: the stand-in android.util.Log, as on a phone where
// Java's log and the native one are the same; standard error when Java cannot be reached.
#include <cstdio>

#include "ShellLog.h"
#include "engine/host/jni/JniHost.h"
#include "engine/host/jni/JniString.h"
#include "engine/host/jni/LocalRef.h"

namespace shell {

namespace {
constexpr jint kInfo = 4, kError = 6;  // android.util.Log.INFO, .ERROR

bool toJava(LogLevel level, std::string_view line) {
    if (!engine::JniHost::isAttached()) return false;
    try {
        JNIEnv* env = engine::JniHost::threadEnv();
        engine::LocalRef<jclass> log(env, env->FindClass("android/util/Log"));
        if (!log) {
            env->ExceptionClear();
            return false;
        }
        jmethodID println = env->GetStaticMethodID(log.get(), "println", "(ILjava/lang/String;Ljava/lang/String;)I");
        if (!println) {
            env->ExceptionClear();
            return false;
        }
        engine::LocalRef<jstring> tag(env, engine::newJavaString(env, "grimby"));
        engine::LocalRef<jstring> text(env, engine::newJavaString(env, line));
        env->CallStaticIntMethod(log.get(), println, level == LogLevel::Error ? kError : kInfo, tag.get(), text.get());
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

void logLine(LogLevel level, std::string_view line) {
    if (toJava(level, line)) return;
    std::fprintf(stderr, "%c/grimby: %.*s\n", level == LogLevel::Error ? 'E' : 'I', int(line.size()), line.data());
    std::fflush(stderr);
}

}  // namespace shell
