// The level's load (Engine::loadSceneNow of build index 1, the work of the frame that loads it)
// as the first load of a process has it: with the navigation mesh shipped in content/navmesh/,
// and with the mesh baked at load (the same content without that folder, as before meshes
// shipped). Each iteration starts a fresh game in the start-up scene, untimed, so no mesh is
// kept in memory from an earlier one; no data folder, so none is cached on disk either.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavSystem.h"

namespace fs = std::filesystem;

namespace {

// The content as committed, but without its shipped meshes; made once, removed at exit.
struct ContentWithoutMeshes {
    fs::path dir = fs::temp_directory_path() / ("grimby-bench-content-" + std::to_string(::getpid()));
    ContentWithoutMeshes() {
        fs::remove_all(dir);
        fs::copy(GRIMBY_CONTENT, dir, fs::copy_options::recursive);
        fs::remove_all(dir / "navmesh");
    }
    ~ContentWithoutMeshes() { fs::remove_all(dir); }
};

void loadLevel(benchmark::State& state, const std::string& content) {
    ::setenv("GRIMBY_CONTENT", content.c_str(), 1);
    int shipped = 0, baked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            app::GameSetup game(app::Options{});
            if (!game.start()) state.SkipWithError("the start-up scene does not load");
            state.ResumeTiming();
            benchmark::DoNotOptimize(game.engine().loadSceneNow(1));
            state.PauseTiming();
            auto& nav = game.engine().system<engine::NavSystem>();
            shipped += nav.shippedLoads();
            baked += nav.bakesDone();
        }
        state.ResumeTiming();
    }
    state.counters["shipped"] = double(shipped) / double(state.iterations());
    state.counters["baked"] = double(baked) / double(state.iterations());
}

void BM_LevelLoadShippedMesh(benchmark::State& state) { loadLevel(state, GRIMBY_CONTENT); }
BENCHMARK(BM_LevelLoadShippedMesh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LevelLoadMeshBakedAtLoad(benchmark::State& state) {
    static ContentWithoutMeshes content;
    loadLevel(state, content.dir.string());
}
BENCHMARK(BM_LevelLoadMeshBakedAtLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
