// Heap allocations in a steady frame of the level: standing, walking, and chased by Grimby.
// Each case runs its scenario twice in this process after the first second of play, once 300
// and once 600 frames further; the difference of the two allocation counts, over 300, is what
// one steady frame allocates (counter allocs_per_frame; the goal is 0). Both runs end in the
// same steady state, so what setting up and tearing down costs falls out of the difference; a
// first run before them pays what a process does only once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/Options.h"
#include "app/Sim.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// The replaced operator new takes its memory from malloc, so free is its match; GCC does not
// see through the replacement and takes free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kMeasuredFrames = 300;

// Output goes nowhere, without a buffer that grows.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

const char* const kPlaying = R"(dt 0.02
wait 2.1
click Canvas/BeginPanel/Play
click Canvas/ContinuePanel/Continue
)";

const char* const kChased = R"(goto @Interactable#2 1.5
tap EKey
frames 3
set @SwitchAIStates sightRange 1000
set @NavAgent stoppingDistance 1.5
set Grimby/KillVolume center "0 100 0"
)";

long long allocationsOf(const std::string& script) {
    const std::string path = "/tmp/grimby-frame-allocations.scn";
    {
        std::ofstream f(path, std::ios::trunc);
        f << script;
    }
    app::Options options;
    NullBuffer sink;
    std::ostream out(&sink), err(&sink);
    const long long before = g_allocations.load();
    const int status = app::runSim(path, options, out, err);
    const long long used = g_allocations.load() - before;
    std::remove(path.c_str());
    if (status != 0) {
        std::fprintf(stderr, "scenario failed (%d):\n%s", status, script.c_str());
        std::abort();
    }
    return used;
}

void measure(benchmark::State& state, const std::string& setUp) {
    const std::string warm = setUp + "frames 50\n";  // the first second of play
    for (auto _ : state) {
        const std::string frames = "frames " + std::to_string(kMeasuredFrames) + "\n";
        allocationsOf(warm);  // what a process does once (caches, statics) is paid here
        const long long shortRun = allocationsOf(warm + frames);
        const long long longRun = allocationsOf(warm + frames + frames);
        state.counters["allocs_per_frame"] = double(longRun - shortRun) / kMeasuredFrames;
    }
}

void BM_AllocationsStanding(benchmark::State& state) { measure(state, kPlaying); }
void BM_AllocationsWalking(benchmark::State& state) { measure(state, std::string(kPlaying) + "joystick 0 0.7\n"); }
void BM_AllocationsChased(benchmark::State& state) {
    measure(state, std::string(kPlaying) + kChased + "joystick 0 0.7\n");
}
BENCHMARK(BM_AllocationsStanding)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocationsWalking)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocationsChased)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
