// Host-message delivery in the frame: heap allocations of a steady frame (no message waiting),
// and the time and allocations of a frame that delivers a full share of messages.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replaced operator new takes its memory from malloc, so free is its match; GCC does not
// see through the replacement and takes free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct Inbox : engine::Component {
    int received = 0;
    static void describe(engine::TypeInfo<Inbox>& t) { t.method("Take", &Inbox::Take); }
    void Take(const std::string&) { ++received; }
};

struct World {
    engine::TypeRegistry types;
    std::unique_ptr<engine::Engine> e;
    Inbox* inbox = nullptr;
    World() {
        engine::registerCoreTypes(types);
        types.add<Inbox>("Inbox");
        e = std::make_unique<engine::Engine>(types);
        inbox = &e->createObject("ADManager").addComponent<Inbox>();
        for (int i = 0; i < 60; ++i) e->runFrame(1.0 / 60);  // past the first second
    }
};

void BM_SteadyFrameWithNoMessages(benchmark::State& state) {
    World w;
    long frames = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        w.e->runFrame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames);
}
BENCHMARK(BM_SteadyFrameWithNoMessages);

void BM_FrameDeliveringItsShareOfMessages(benchmark::State& state) {
    World w;
    long frames = 0, inFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < engine::Engine::kMessagesPerFrame; ++i)
            w.e->messages().post({"ADManager", "Take", "a short argument"});
        const long before = g_allocations.load();
        state.ResumeTiming();
        w.e->runFrame(1.0 / 60);
        inFrames += g_allocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(inFrames) / double(frames);
    state.counters["messages_per_frame"] = double(engine::Engine::kMessagesPerFrame);
}
BENCHMARK(BM_FrameDeliveringItsShareOfMessages);

}  // namespace
