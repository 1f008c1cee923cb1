/*
 * Starts the process's one Java VM on first use and gives the tests short calls into the static
 * methods of the Java test host. The helpers that call Java go through env() and so through vm(),
 * so whichever runs first creates the VM and attaches the bridge to it. What the VM prints passes
 * through a hook into one string, which the hook, the reader and the clearer share under a mutex.
 * Java exceptions become test failures and are cleared, so that one failed call does not spoil the
 * next.
 */
#include "JvmSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

#include "engine/host/jni/JniHost.h"
#include "engine/host/jni/JniString.h"
#include "engine/host/jni/LocalRef.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; declared here since not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace jvmtest {

namespace {

// Guards output: the VM may print from its own threads while a test reads or clears the text.
std::mutex outputMutex;
std::string output;

jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(outputMutex);
    // vsnprintf returns the length the whole text needs, not what fitted: for 5000 characters n is
    // 5000 while the buffer holds 4095 and a terminator, so 4095 are kept. A negative n, a
    // formatting error, adds nothing.
    output.append(buffer, n < 0 ? 0 : std::min<size_t>(size_t(n), sizeof buffer - 1));
    return n;
}

JavaVM* createVm() {
    std::string classPath = std::string("-Djava.class.path=") + GRIMBY_TEST_CLASSPATH;
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // A fixed, pre-touched heap: resident memory then grows only by native leaks.
        {const_cast<char*>("-Xms64m"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+AlwaysPreTouch"), nullptr},
        {classPath.data(), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(std::size(options));
    args.options = options;
    // An option this VM does not know makes creation fail, so the tests cannot run without the JNI
    // checks or the fixed heap unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw std::runtime_error("JNI_CreateJavaVM failed");
    // Uses the local pointer: vm() is still initialising its static when it calls this function,
    // and must not be entered again from here.
    engine::JniHost::attach(vm, env, {kHost});
    return vm;
}

jclass hostClass() {
    // FindClass gives a local reference, which does not outlive its native frame; the cached class
    // needs a global one. If the lookup throws, the static stays unset and the next call tries
    // again.
    static jclass cls = [] {
        JNIEnv* e = env();
        engine::LocalRef<jclass> local(e, e->FindClass("com/game/common/TestHost"));
        if (!local) throw std::runtime_error("TestHost not on the class path");
        return static_cast<jclass>(e->NewGlobalRef(local.get()));
    }();
    return cls;
}

// Call it after each step that may throw: with an exception pending, most JNI functions may not be
// called. The failure is recorded without leaving the caller.
void checkNoException(JNIEnv* e, const char* what) {
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Java exception in " << what;
    }
}

}  // namespace

JavaVM* vm() {
    static JavaVM* v = createVm();
    return v;
}

JNIEnv* env() {
    // Stays null on a thread that is not attached to the VM; nothing here attaches one.
    JNIEnv* e = nullptr;
    vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    return e;
}

std::string vmOutput() {
    std::lock_guard lock(outputMutex);
    return output;
}

void clearVmOutput() {
    std::lock_guard lock(outputMutex);
    output.clear();
}

void callVoid(const char* method, const char* sig) {
    JNIEnv* e = env();
    jmethodID id = e->GetStaticMethodID(hostClass(), method, sig);
    checkNoException(e, method);
    e->CallStaticVoidMethod(hostClass(), id);
    checkNoException(e, method);
}

int callInt(const char* method) {
    JNIEnv* e = env();
    jmethodID id = e->GetStaticMethodID(hostClass(), method, "()I");
    checkNoException(e, method);
    const jint v = e->CallStaticIntMethod(hostClass(), id);
    checkNoException(e, method);
    return v;
}

std::string callString(const char* method) {
    JNIEnv* e = env();
    jmethodID id = e->GetStaticMethodID(hostClass(), method, "()Ljava/lang/String;");
    checkNoException(e, method);
    engine::LocalRef<jstring> s(e, static_cast<jstring>(e->CallStaticObjectMethod(hostClass(), id)));
    checkNoException(e, method);
    return engine::fromJavaString(e, s.get());
}

std::string recordedCall(int i) {
    JNIEnv* e = env();
    jmethodID id = e->GetStaticMethodID(hostClass(), "call", "(I)Ljava/lang/String;");
    engine::LocalRef<jstring> s(e, static_cast<jstring>(e->CallStaticObjectMethod(hostClass(), id, jint(i))));
    checkNoException(e, "call");
    return engine::fromJavaString(e, s.get());
}

void sendFromThreads(int threads, int perThread) {
    JNIEnv* e = env();
    jmethodID id = e->GetStaticMethodID(hostClass(), "sendFromThreads", "(II)V");
    e->CallStaticVoidMethod(hostClass(), id, jint(threads), jint(perThread));
    checkNoException(e, "sendFromThreads");
}

void useActivity(int ggtype, int languageType) {
    JNIEnv* e = env();
    jmethodID ctor = e->GetMethodID(hostClass(), "<init>", "(II)V");
    engine::LocalRef<jobject> activity(e, e->NewObject(hostClass(), ctor, jint(ggtype), jint(languageType)));
    checkNoException(e, "new TestHost");
    engine::JniHost::setActivity(e, activity.get());
}

long nativeMemoryKiB() {
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // Both fields count pages, and the first is read only to reach the second. With 4096-byte
    // pages the factor is 4, so 25600 resident pages give 102400 KiB.
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

}  // namespace jvmtest
