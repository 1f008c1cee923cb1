// Baking the navigation mesh of a 40 × 30 m floor with 20 interior walls, and taking it again
// from the cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

// Built ahead of the timed loops, so scene setup stays out of the figures. types is declared
// before eng and is therefore destroyed after the engine built from it.
struct Level {
    engine::TypeRegistry types;
    std::unique_ptr<engine::Engine> eng;
    Level() {
        engine::registerCoreTypes(types);
        engine::registerPhysicsTypes(types);
        engine::registerNavTypes(types);
        eng = std::make_unique<engine::Engine>(types);
        // The centre lies half the thickness below zero, so the floor's top is at y = 0 and walls
        // 3 high centred at 1.5 stand on it.
        box({0, -0.5f, 0}, {40, 1, 30});
        for (int i = 0; i < 20; ++i) {
            // Four rows of five: i = 7 gives x = 0, z = -3.5 and, being odd, a wall running along
            // z.
            float x = float(i % 5) * 8 - 16, z = float(i / 5) * 7 - 10.5f;
            bool across = i % 2 == 0;
            box({x, 1.5f, z}, across ? engine::Vec3(5, 3, 0.3f) : engine::Vec3(0.3f, 3, 4));
        }
        eng->runFrame(1.0 / 60);
    }
    void box(engine::Vec3 pos, engine::Vec3 size) {
        auto& o = eng->createObject("Box");
        o.transform().setPosition(pos);
        o.addComponent<engine::BoxCollider>().size = size;
    }
};

void BM_NavBake(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        engine::NavSystem nav(*level.eng);  // a fresh system: nothing cached
        benchmark::DoNotOptimize(nav.bake());
    }
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NavReloadFromMemory(benchmark::State& state) {
    Level level;
    engine::NavSystem nav(*level.eng);
    // This untimed bake fills the system's memory; the loop then asks the same system about an
    // unchanged scene.
    nav.bake();
    for (auto _ : state) benchmark::DoNotOptimize(nav.bake());
}
BENCHMARK(BM_NavReloadFromMemory)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NavReloadFromDisk(benchmark::State& state) {
    Level level;
    auto dir = std::filesystem::temp_directory_path() / "grimby-bench-navcache";
    std::filesystem::create_directories(dir);
    { engine::NavSystem warm(*level.eng, dir.string()); warm.bake(); }
    // A new system each pass has only the folder filled by warm to draw on. Its construction and
    // destruction are timed too, unlike in the memory case.
    for (auto _ : state) {
        engine::NavSystem nav(*level.eng, dir.string());
        benchmark::DoNotOptimize(nav.bake());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavReloadFromDisk)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
