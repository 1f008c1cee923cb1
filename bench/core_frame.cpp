// One frame of a scene with 1,000 live behaviours whose hooks do nothing, and loading a
// 1,000-object scene file.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"

namespace {

// Measures the engine's own overhead with a component whose hooks are empty: first the cost of a
// frame over a thousand of them, then that of reading a thousand objects from scene text held in
// memory. Both benchmarks register the type before building an engine on the registry, and the
// text names it and its two fields exactly as registered.
struct Idle : engine::Component {
    float speed = 1;
    int count = 0;
    static void describe(engine::TypeInfo<Idle>& t) { t.field("speed", &Idle::speed).field("count", &Idle::count); }
    void onFrame() override {}
    void onAfterFrame() override {}
    void onPhysicsStep() override {}
};

void BM_FrameOf1000IdleBehaviours(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    types.add<Idle>("Idle");
    engine::Engine e(types);
    for (int i = 0; i < 1000; ++i) e.createObject("o" + std::to_string(i)).addComponent<Idle>();
    // Five untimed frames keep the first frames after creation out of the measurement.
    for (int i = 0; i < 5; ++i) e.runFrame(0.02);
    for (auto _ : state) e.runFrame(0.02);  // one 50 Hz frame: one physics step per frame
}
BENCHMARK(BM_FrameOf1000IdleBehaviours)->Unit(benchmark::kMicrosecond);

void BM_Load1000ObjectSceneFile(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    types.add<Idle>("Idle");
    std::string text = "[";
    for (int i = 0; i < 1000; ++i) {
        // The comma goes before every object but the first, as JSON allows none after the last.
        if (i) text += ",";
        // For i = 7 the name becomes "o7"; speed 2.5 and count 4 differ from the defaults 1 and 0,
        // so the fields carry real values.
        text += R"({"name": "o)" + std::to_string(i) + R"(", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
                   "components": [{"type": "Idle", "speed": 2.5, "count": 4}]})";
    }
    text += "]";
    engine::Engine e(types);
    for (auto _ : state) {
        // The result is local to the loop body, so destroying it is timed along with the reading.
        auto staged = engine::SceneLoader(e).readText(text, "bench");
        benchmark::DoNotOptimize(staged.roots.size());
    }
}
BENCHMARK(BM_Load1000ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
