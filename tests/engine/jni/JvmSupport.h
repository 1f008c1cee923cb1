#pragma once
// One JVM per test process, created on first use with -Xcheck:jni and the compiled test host
// on its class path; the bridge is attached to it. What the VM prints is kept for the tests.
#include <jni.h>

#include <string>

namespace jvmtest {

inline constexpr const char* kHost = "com.game.common.TestHost";

JavaVM* vm();
JNIEnv* env();  // of the calling thread (the test's main thread created the VM)

// Everything the VM printed (warnings of -Xcheck:jni among it) since the last clear.
std::string vmOutput();
void clearVmOutput();

// Static methods of TestHost, called directly (not through the bridge under test).
void callVoid(const char* method, const char* sig = "()V");
int callInt(const char* method);
std::string callString(const char* method);
std::string recordedCall(int i);
void sendFromThreads(int threads, int perThread);
// A new TestHost as the activity, answering getGGtype and getLanguageType.
void useActivity(int ggtype, int languageType);

// Native memory in use: the resident set; under the address sanitizer, whose quarantine keeps
// freed memory resident, the bytes its allocator holds live instead (the VM's own mallocs
// included, so a leaked handle block still shows).
long nativeMemoryKiB();

}  // namespace jvmtest
