// One host call through JNI with one String argument, on a thread the VM already knows, with
// the class and method cached by earlier calls. The VM runs without -Xcheck:jni, as on a phone.
// The test host classes come from the JVM tests' build (GRIMBY_JNI_CLASSPATH overrides).
#include <benchmark/benchmark.h>

#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/host/jni/JniHost.h"

namespace {

std::string classPath() {
    if (const char* p = std::getenv("GRIMBY_JNI_CLASSPATH")) return p;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string(".");
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../tests/engine/jni/classes";
}

bool startVm() {
    static const bool started = [] {
        std::string cp = "-Djava.class.path=" + classPath();
        JavaVMOption options[] = {{cp.data(), nullptr}, {const_cast<char*>("-Xmx64m"), nullptr}};
        JavaVMInitArgs args{JNI_VERSION_1_8, jint(std::size(options)), options, JNI_FALSE};
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return false;
        try {
            engine::JniHost::attach(vm, env, {"com.game.common.TestHost"});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s (class path %s)\n", e.what(), classPath().c_str());
            return false;
        }
        return true;
    }();
    return started;
}

void BM_JniHostCallOneString(benchmark::State& state) {
    if (!startVm()) {
        state.SkipWithError("no JVM or no test host classes");
        return;
    }
    engine::MessageQueue queue;
    engine::JniHost host(queue);
    const std::vector<engine::HostValue> args{std::string("945733 插屏")};
    host.callStatic("com.game.common.TestHost", "countOnly", {});
    for (auto _ : state) host.callStatic("com.game.common.TestHost", "showInsertId", args);
}
BENCHMARK(BM_JniHostCallOneString)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
