// The level as the game loads it: reading content/scenes/level.json and baking its navigation
// mesh from its static colliders (a fresh engine each time, so nothing comes from the cache);
// and one 50 Hz physics step of the level with the player walking, for the colliders' cost.
// GRIMBY_CONTENT names the content folder, so the same program measures two levels.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"

namespace fs = std::filesystem;

namespace {

void quietDefaults() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("GRIMBY_CONTENT")) setenv("GRIMBY_CONTENT", GRIMBY_CONTENT, 0);
}

std::string freshDir() {
    fs::path p = fs::temp_directory_path() / ("grimby-bench-bake-" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void BM_LevelLoadAndBake(benchmark::State& state) {
    quietDefaults();
    int colliders = 0;
    for (auto _ : state) {
        // A new data folder each time: the game keeps baked meshes there, and a kept one would
        // be read instead of baked.
        const std::string data = freshDir();
        app::Options opts;
        opts.dataDir = data;
        opts.scene = 1;
        app::GameSetup game(opts);
        if (!game.start()) {
            state.SkipWithError("the level did not load");
            break;
        }
        auto* nav = game.engine().findSystem<engine::NavSystem>();
        if (nav && !nav->hasMesh()) nav->bake();
        colliders = int(game.engine().findAll<engine::Collider>().size());
        benchmark::DoNotOptimize(nav);
        state.PauseTiming();
        fs::remove_all(data);
        state.ResumeTiming();
    }
    state.counters["colliders"] = colliders;
}
BENCHMARK(BM_LevelLoadAndBake)->Iterations(5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
