#pragma once
// The host bridge over JNI, for the Android app and for a desktop JVM.
//
// attach() runs once per process on a thread that sees the app's classes (JNI_OnLoad on the
// phone; the thread that created the VM on a desktop). It registers the natives of
// com.game.common.GameBridge and keeps that class and its class loader as global references:
// a thread attached from native code gets the system class loader from FindClass and would
// not find the app's classes, so host classes are always loaded through the cached loader.
//
// Calls may come from any thread; a native thread is attached on its first call and
// detached when it exits. Each (class, method, signature) is looked up once and cached.
// A Java exception in a call is cleared and reported as HostCallFailed with the exception's
// own text, so the calling step ends and the engine logs it.
#include <jni.h>

#include <string>
#include <vector>

#include "engine/core/MessageQueue.h"
#include "engine/host/HostBridge.h"

namespace engine {

class JniHost : public HostBridge {
public:
    // The Java class whose static native sendMessage(object, method, arg) carries host callbacks.
    static constexpr const char* kBridgeClass = "com/game/common/GameBridge";

    // Throws std::runtime_error when the bridge class, one of its natives or one of
    // `hostClasses` (dotted or slashed names) cannot be found: a broken build fails at load.
    // Attaching the same VM again only loads the further host classes.
    static void attach(JavaVM* vm, JNIEnv* env, const std::vector<std::string>& hostClasses = {});
    static bool isAttached();
    // The object whose "()I" methods answer callActivityInt, normally the running activity.
    // A global reference is kept until it is replaced; null clears it.
    static void setActivity(JNIEnv* env, jobject activity);
    // A class of the app by name (dotted or slashed), loaded through the app's class loader as
    // host classes are; a global reference kept for the process. Throws HostCallFailed.
    static jclass appClass(JNIEnv* env, const std::string& name);
    // The calling thread's env, attaching the thread (until it exits) when it is not yet.
    // Throws HostCallFailed before attach() or when the VM refuses.
    static JNIEnv* threadEnv();

    // Host callbacks go to `queue` while this host lives; callbacks that came before are
    // handed over first, in arrival order.
    explicit JniHost(MessageQueue& queue);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // A static void method of `className` with the arguments' kinds as its signature
    // (int -> I, string -> Ljava/lang/String;).
    void callStatic(const std::string& className, const std::string& method,
                    const std::vector<HostValue>& args) override;
    int callActivityInt(const std::string& method) override;

    // "(ILjava/lang/String;)V" for {int, string}.
    static std::string signatureOf(const std::vector<HostValue>& args);

private:
    MessageQueue& queue_;
};

}  // namespace engine
