/*
 * Carries host calls from C++ into Java through JNI and brings Java's answers back as messages.
 * JniHost::attach has to succeed first: it registers the native callback and keeps the class
 * loader through which host classes are later found. callStatic and callActivityInt then get an
 * env for the current thread, look up cached ids under the runtime mutex, and release it before
 * they enter Java. In the other direction, nativeSendMessage turns its Java strings into a Message
 * for the listening host's queue, or for a holding queue until a JniHost is constructed.
 */
#include "engine/host/jni/JniHost.h"

#include <array>
#include <atomic>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/host/jni/JniString.h"
#include "engine/host/jni/LocalRef.h"

namespace engine {

namespace {

// Android's jni.h declares the attach with JNIEnv**, a JDK's with void**. Which one is meant
// follows from the header in use, not from the platform being built for.
template <class VM>
jint attachCurrentThread(VM* vm, JNIEnv** env, JavaVMAttachArgs* args) {
    // The VM type is a template parameter, so the branch not taken is discarded without being
    // instantiated. In an ordinary function both calls would have to compile.
    if constexpr (requires { vm->AttachCurrentThread(env, args); })
        return vm->AttachCurrentThread(env, args);
    else
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
}

// A method id is good only while its class stays loaded, which the global reference in
// Runtime::classes ensures.
struct CachedMethod {
    jclass cls = nullptr;  // global reference, owned by Runtime::classes
    jmethodID id = nullptr;
};

// The VM calls our natives without any context pointer, so what they and the host need lives
// here, once per process (there is only ever one VM in a process).
struct Runtime {
    // Read without the mutex by threadEnv and isAttached. attach sets it last, so a non-null value
    // means the loader and method ids below are ready.
    std::atomic<JavaVM*> vm{nullptr};

    std::mutex mutex;  // guards everything below
    jclass bridgeClass = nullptr;
    jobject classLoader = nullptr;
    jmethodID loadClass = nullptr;
    jmethodID throwableToString = nullptr;
    std::unordered_map<std::string, jclass> classes;          // dotted name -> global ref
    std::unordered_map<std::string, CachedMethod> methods;    // class#method#signature
    jobject activity = nullptr;                               // global ref
    jclass activityClass = nullptr;                           // global ref
    std::unordered_map<std::string, jmethodID> activityMethods;

    // Separate from mutex because GetStaticMethodID can run a class's static initialiser while
    // that one is held. A sendMessage from there takes only this lock and so doesn't deadlock.
    std::mutex messageMutex;
    MessageQueue* target = nullptr;
    MessageQueue early;  // callbacks that came while no host was listening, bounded the same way
};

Runtime& rt() {
    // Built on first use; C++ guarantees that threads racing here see a single construction.
    static Runtime r;
    return r;
}

// A thread that we attached is detached when it exits; threads the VM knows already are left alone.
struct ThreadAttachment {
    // Stays null unless threadEnv attached this thread itself.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// The pending exception's own text ("java.lang.IllegalStateException: why"); it is cleared.
std::string takeException(JNIEnv* env) {
    // The order matters: the throwable is fetched before clearing, which would lose it, and
    // cleared before toString is called, because JNI forbids ordinary calls while an exception is
    // pending.
    LocalRef<jthrowable> ex(env, env->ExceptionOccurred());
    env->ExceptionClear();
    if (!ex) return "unknown Java exception";
    jmethodID toString = rt().throwableToString;
    // Still null during the first attach, so failures there carry only this plain text.
    if (!toString) return "Java exception";
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(ex.get(), toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "Java exception (its toString failed)";
    }
    try {
        return fromJavaString(env, text.get());
    } catch (const HostCallFailed&) {
        return "Java exception (its text could not be read)";
    }
}

// Every JNI call that can raise is followed by this.
void check(JNIEnv* env, const std::string& what) {
    if (env->ExceptionCheck()) throw HostCallFailed(what + ": " + takeException(env));
}
// The same, naming the failure only when there is one: the call path builds no text.
template <class Describe>
void checkThen(JNIEnv* env, Describe&& describe) {
    if (env->ExceptionCheck()) throw HostCallFailed(describe() + ": " + takeException(env));
}

// Java binary names of our classes are plain identifiers joined by dots; anything else
// (descriptors, array types, empty parts) is refused before it reaches the VM.
bool validIdentifier(std::string_view s) {
    // Accepts "_a$1" and refuses "1a". The empty check also keeps s[0] valid in the last line.
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '$')) return false;
    return !std::isdigit(static_cast<unsigned char>(s[0]));
}

// Accepts slashes as well as dots and returns the dotted form that ClassLoader.loadClass expects.
// "a/b/C" becomes "a.b.C", while "a..b" is refused because its middle part is empty.
std::string dottedClassName(const std::string& name) {
    std::string dotted = name;
    for (char& c : dotted)
        if (c == '/') c = '.';
    size_t start = 0;
    while (true) {
        const size_t dot = dotted.find('.', start);
        if (!validIdentifier(std::string_view(dotted).substr(start, dot == std::string::npos ? std::string::npos : dot - start)))
            throw HostCallFailed("bad host class name \"" + name + "\"");
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return dotted;
}

// Loads through the app's class loader; the caller holds rt().mutex.
jclass hostClassLocked(JNIEnv* env, const std::string& name) {
    // The cache is keyed by the dotted form, so both spellings of a name share one class
    // reference.
    const std::string dotted = dottedClassName(name);
    Runtime& r = rt();
    if (auto it = r.classes.find(dotted); it != r.classes.end()) return it->second;
    LocalRef<jstring> jname(env, newJavaString(env, dotted));
    check(env, "host class " + dotted);
    // FindClass would not do here: on a thread attached from native code it searches the system
    // loader, which doesn't know the app's classes.
    LocalRef<jobject> cls(env, env->CallObjectMethod(r.classLoader, r.loadClass, jname.get()));
    check(env, "host class " + dotted + " not found");
    // The local reference ends with this function, so the cache needs a global one. It is kept
    // from then on, which lets callers use the returned jclass after the mutex is released.
    auto global = static_cast<jclass>(env->NewGlobalRef(cls.get()));
    if (!global) throw HostCallFailed("host class " + dotted + ": no global reference");
    r.classes.emplace(dotted, global);
    return global;
}

// Only leaves an exception pending; Java sees it once the native method returns, so callers must
// return without further JNI work.
void throwJava(JNIEnv* env, const char* cls, const std::string& message) {
    if (env->ExceptionCheck()) return;  // the pending one says more
    LocalRef<jclass> c(env, env->FindClass(cls));
    if (!c) return;  // FindClass left its own error pending
    std::string ascii;  // ThrowNew reads modified UTF-8; keep to plain ASCII
    for (unsigned char ch : message) ascii += (ch >= 0x20 && ch < 0x7F) ? char(ch) : '?';
    env->ThrowNew(c.get(), ascii.c_str());
}

void deliver(Message m) {
    Runtime& r = rt();
    // Held through the post as well. ~JniHost takes the same lock, so the target queue can't be
    // withdrawn halfway through a delivery.
    std::lock_guard lock(r.messageMutex);
    if (r.target) r.target->post(std::move(m));
    else r.early.post(std::move(m));
}

// GameBridge.sendMessage(String object, String method, String arg), from any Java thread.
void JNICALL nativeSendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
    // No C++ exception may cross back into the VM.
    try {
        if (!object || !method) {
            throwJava(env, "java/lang/IllegalArgumentException",
                      "GameBridge.sendMessage needs an object name and a method name");
            return;
        }
        Message m{fromJavaString(env, object), fromJavaString(env, method), fromJavaString(env, arg)};
        deliver(std::move(m));
    } catch (const std::exception& e) {
        throwJava(env, "java/lang/RuntimeException", std::string("GameBridge.sendMessage: ") + e.what());
    } catch (...) {
        throwJava(env, "java/lang/RuntimeException", "GameBridge.sendMessage failed");
    }
}

[[noreturn]] void attachFailed(JNIEnv* env, const std::string& what) {
    // takeException also clears the Java exception, so the caller of attach gets just the C++ one.
    std::string reason = env->ExceptionCheck() ? ": " + takeException(env) : "";
    throw std::runtime_error("Java bridge: " + what + reason);
}

// Returns a local reference that the caller has to release; attach wraps each in a LocalRef.
jclass findClassOrFail(JNIEnv* env, const char* name) {
    jclass c = env->FindClass(name);
    if (!c || env->ExceptionCheck()) attachFailed(env, std::string("class ") + name + " not found");
    return c;
}

// A guard for PushLocalFrame: the frame's references go away on every way out.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
        if (env->PushLocalFrame(capacity) != 0) {
            env_ = nullptr;
            // A failed push leaves an OutOfMemoryError pending, which takeException reads and
            // clears.
            throw HostCallFailed("no room for local references: " + takeException(env));
        }
    }
    ~LocalFrame() {
        // Passing null carries no reference out of the frame. PopLocalFrame is among the calls JNI
        // permits while an exception is pending.
        if (env_) env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

}  // namespace

// May be called again with the same VM: the setup is skipped and only the listed classes are
// loaded. If the setup throws, vm is still null and the next call starts it afresh.
void JniHost::attach(JavaVM* vm, JNIEnv* env, const std::vector<std::string>& hostClasses) {
    if (!vm || !env) throw std::runtime_error("Java bridge: attach needs a VM and an env");
    Runtime& r = rt();
    std::lock_guard lock(r.mutex);
    if (JavaVM* old = r.vm.load(); old && old != vm) throw std::runtime_error("Java bridge: attached to another VM");
    if (!r.vm.load()) {
        // FindClass uses the loader of the Java code that led here, so attach must run where that
        // loader sees the bridge class, such as in JNI_OnLoad or a native method of the app.
        LocalRef<jclass> bridge(env, findClassOrFail(env, kBridgeClass));
        static const JNINativeMethod natives[] = {
            {const_cast<char*>("sendMessage"),
             const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&nativeSendMessage)},
        };
        // Registration fails if the class has no native method with exactly this name and
        // signature.
        if (env->RegisterNatives(bridge.get(), natives, jint(std::size(natives))) != 0 || env->ExceptionCheck())
            attachFailed(env, "natives of GameBridge do not match");

        LocalRef<jclass> classClass(env, findClassOrFail(env, "java/lang/Class"));
        jmethodID getLoader = env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (!getLoader) attachFailed(env, "Class.getClassLoader missing");
        LocalRef<jobject> loader(env, env->CallObjectMethod(bridge.get(), getLoader));
        if (env->ExceptionCheck() || !loader) attachFailed(env, "GameBridge has no class loader");
        LocalRef<jclass> loaderClass(env, findClassOrFail(env, "java/lang/ClassLoader"));
        jmethodID loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (!loadClass) attachFailed(env, "ClassLoader.loadClass missing");
        LocalRef<jclass> throwable(env, findClassOrFail(env, "java/lang/Throwable"));
        jmethodID toString = env->GetMethodID(throwable.get(), "toString", "()Ljava/lang/String;");
        if (!toString) attachFailed(env, "Throwable.toString missing");

        // The LocalRefs are gone at the end of this block, so what outlives it needs global
        // references. The two method ids are plain values and need none.
        r.bridgeClass = static_cast<jclass>(env->NewGlobalRef(bridge.get()));
        r.classLoader = env->NewGlobalRef(loader.get());
        if (!r.bridgeClass || !r.classLoader) attachFailed(env, "no global references");
        r.loadClass = loadClass;
        r.throwableToString = toString;
        r.vm = vm;
    }
    // Loading these now makes a missing class fail at startup instead of at its first call.
    for (const std::string& name : hostClasses) {
        try {
            hostClassLocked(env, name);
        } catch (const HostCallFailed& e) {
            throw std::runtime_error(std::string("Java bridge: ") + e.what());
        }
    }
}

// The result is the cached global reference, still owned by the runtime, so the caller must not
// delete it.
jclass JniHost::appClass(JNIEnv* env, const std::string& name) {
    Runtime& r = rt();
    if (!r.vm.load()) throw HostCallFailed("Java bridge not attached");
    std::lock_guard lock(r.mutex);
    return hostClassLocked(env, name);
}

bool JniHost::isAttached() { return rt().vm.load() != nullptr; }

// A null activity just drops the current one, after which callActivityInt throws. The new
// references are made before the lock is taken, so a failure leaves the old activity in place.
void JniHost::setActivity(JNIEnv* env, jobject activity) {
    Runtime& r = rt();
    jobject global = nullptr;
    jclass cls = nullptr;
    if (activity) {
        LocalRef<jclass> local(env, env->GetObjectClass(activity));
        global = env->NewGlobalRef(activity);
        cls = static_cast<jclass>(env->NewGlobalRef(local.get()));
        if (!global || !cls) {
            // One of the two may have been created and would leak otherwise.
            if (global) env->DeleteGlobalRef(global);
            if (cls) env->DeleteGlobalRef(cls);
            throw std::runtime_error("Java bridge: no global reference for the activity");
        }
    }
    std::lock_guard lock(r.mutex);
    // A call on another thread holds its own local reference, so the old globals can go now.
    if (r.activity) env->DeleteGlobalRef(r.activity);
    if (r.activityClass) env->DeleteGlobalRef(r.activityClass);
    r.activity = global;
    r.activityClass = cls;
    // These ids were looked up on the old activity's class and may not be valid for the new one.
    r.activityMethods.clear();
}

// Threads the VM already knows get their existing env. Others are attached on their first call and
// stay attached until they exit, so later calls take the short way through GetEnv.
JNIEnv* JniHost::threadEnv() {
    JavaVM* vm = rt().vm.load();
    if (!vm) throw HostCallFailed("Java bridge not attached");
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) throw HostCallFailed("Java VM refuses JNI 1.6");
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("grimby-native"), nullptr};
    const jint attached = attachCurrentThread(vm, &env, &args);
    if (attached != JNI_OK || !env) throw HostCallFailed("this thread could not be attached to the Java VM");
    // Arms the thread-local guard, whose destructor detaches at thread exit. It is set only after
    // a successful attach.
    t_attachment.vm = vm;
    return env;
}

// Queues the early messages and sets the target under one lock. A callback arriving meanwhile
// waits in deliver, so it can't overtake those that came before it.
JniHost::JniHost(MessageQueue& queue) : queue_(queue) {
    Runtime& r = rt();
    std::lock_guard lock(r.messageMutex);
    for (Message& m : r.early.takeAll()) queue_.post(std::move(m));
    queue_.addRefused(r.early.takeRefused());
    r.target = &queue_;
}

JniHost::~JniHost() {
    Runtime& r = rt();
    std::lock_guard lock(r.messageMutex);
    // A host constructed later may have become the target already; its registration must survive
    // this one's end.
    if (r.target == &queue_) r.target = nullptr;
}

namespace {
// An int, a string and an int give "(ILjava/lang/String;I)V", and no arguments give "()V". assign
// reuses the buffer the string already has.
void writeSignature(std::string& sig, const std::vector<HostValue>& args) {
    sig.assign("(");
    for (const HostValue& a : args) sig += std::holds_alternative<int>(a) ? "I" : "Ljava/lang/String;";
    sig += ")V";
}
}  // namespace

std::string JniHost::signatureOf(const std::vector<HostValue>& args) {
    std::string sig;
    writeSignature(sig, args);
    return sig;
}

void JniHost::callStatic(const std::string& className, const std::string& method,
                         const std::vector<HostValue>& args) {
    JNIEnv* env = threadEnv();
    auto what = [&] { return "host call " + method; };
    if (!validIdentifier(method)) throw HostCallFailed(what() + ": bad method name");
    // 255 is the most arguments a Java method can take.
    if (args.size() > 255) throw HostCallFailed(what() + ": too many arguments");
    thread_local std::string sig;
    writeSignature(sig, args);

    // Every local reference of the call lives in this frame, whichever way the call ends.
    LocalFrame frame(env, jint(args.size()) + 4);
    // Filled under the lock and used after it, so the call doesn't depend on the map staying
    // unchanged.
    CachedMethod m;
    {
        Runtime& r = rt();
        thread_local std::string key;  // reused: no allocation once the thread has made a call
        // For example "a.B#show(I)V". The signature is part of the key, so overloads of one method
        // get separate entries.
        key.assign(className);
        key += '#';
        key += method;
        key += sig;
        std::lock_guard lock(r.mutex);
        if (auto it = r.methods.find(key); it != r.methods.end()) {
            m = it->second;
        } else {
            // Either lookup may throw before the emplace, so failures aren't cached and the next
            // call tries again.
            m.cls = hostClassLocked(env, className);
            m.id = env->GetStaticMethodID(m.cls, method.c_str(), sig.c_str());
            check(env, "host method " + className + "." + method + sig + " not found");
            r.methods.emplace(key, m);
        }
    }

    // Up to eight arguments stay on the stack; a ninth moves all of them to the vector.
    std::array<jvalue, 8> small{};
    std::vector<jvalue> large;
    jvalue* values = small.data();
    if (args.size() > small.size()) {
        large.resize(args.size());
        values = large.data();
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto* n = std::get_if<int>(&args[i])) {
            values[i].i = *n;
        } else {
            values[i].l = newJavaString(env, std::get<std::string>(args[i]));
            // Creating the string can raise an exception, and no further string may be made while
            // it is pending. Arguments are numbered from 1 in the message.
            checkThen(env, [&] { return what() + ": argument " + std::to_string(i + 1); });
        }
    }
    // Made without the mutex, so the Java method may call back into native code, and other threads
    // can make host calls meanwhile.
    env->CallStaticVoidMethodA(m.cls, m.id, values);
    checkThen(env, [&] { return what() + " failed"; });
}

int JniHost::callActivityInt(const std::string& method) {
    JNIEnv* env = threadEnv();
    auto what = [&] { return "host call " + method; };
    if (!validIdentifier(method)) throw HostCallFailed(what() + ": bad method name");
    LocalFrame frame(env, 4);
    jobject activity = nullptr;
    jmethodID id = nullptr;
    {
        Runtime& r = rt();
        std::lock_guard lock(r.mutex);
        if (!r.activity) throw HostCallFailed(what() + " failed: no activity");
        // Taken while the lock is held, because setActivity may delete the global reference as
        // soon as it is released. The local one keeps the activity alive for this call.
        activity = env->NewLocalRef(r.activity);
        if (auto it = r.activityMethods.find(method); it != r.activityMethods.end()) {
            id = it->second;
        } else {
            // activityClass is the object's actual class, so its own and inherited methods are
            // both found, provided they take nothing and return an int.
            id = env->GetMethodID(r.activityClass, method.c_str(), "()I");
            check(env, "activity method " + method + "()I not found");
            r.activityMethods.emplace(method, id);
        }
    }
    if (!activity) throw HostCallFailed(what() + " failed: the activity is gone");
    const jint value = env->CallIntMethod(activity, id);
    // The value means nothing if Java threw, so this check comes before the return.
    checkThen(env, [&] { return what() + " failed"; });
    return value;
}

}  // namespace engine
