// Finding a sprite by name among 200 loaded from one resource folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiTypes.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Returns the content root, not the sprite folder itself, because the engine is given the root and
// the sprites are asked for by their path below assets.
std::string makeFolder(int count) {
    namespace fs = std::filesystem;
    std::string root = (fs::temp_directory_path() / "grimby_bench_sprites").string();
    std::string dir = root + "/assets/chinese/UI 2.0";
    fs::create_directories(dir);
    unsigned char px[4 * 4 * 4] = {};
    for (int i = 0; i < count; ++i) {
        std::string name = dir + "/icon_" + std::to_string(i) + ".png";
        // Files left by an earlier run are kept, so only the first run pays for writing them. The
        // last argument is the row stride: 4 pixels of 4 bytes make 16.
        if (!fs::exists(name)) stbi_write_png(name.c_str(), 4, 4, 4, px, 16);
    }
    return root;
}

void BM_FindSpriteAmong200(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::EngineConfig cfg;
    cfg.contentDir = makeFolder(200);
    engine::Engine e(types, cfg);
    engine::addUiSystems(e);
    auto& res = e.system<engine::Resources>();
    auto sprites = res.loadAllSprites("chinese/UI 2.0");
    // After SkipWithError the timed loop runs no iterations, so an empty list never reaches the
    // names[i] or the modulo below.
    if (sprites.size() != 200) state.SkipWithError("fixture folder did not load 200 sprites");
    // Names are copied out before timing starts, so the loop measures the lookup alone.
    std::vector<std::string> names;
    for (auto& s : sprites) names.push_back(s->name);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(res.findSprite(names[i]));
        // 37 shares no factor with 200, so the index goes 0, 37, 74, 111, 148, 185, 22 and so on,
        // and visits all 200 names before one repeats.
        i = (i + 37) % names.size();
    }
}
BENCHMARK(BM_FindSpriteAmong200);

// The same lookup the way a translator swaps pictures: a linear scan of the loaded list.
void BM_ScanSpriteListOf200(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::EngineConfig cfg;
    cfg.contentDir = makeFolder(200);
    engine::Engine e(types, cfg);
    auto sprites = engine::Resources(e).loadAllSprites("chinese/UI 2.0");
    std::vector<std::string> names;
    for (auto& s : sprites) names.push_back(s->name);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& want = names[i];
        engine::SpritePtr found;
        // The name at index i is found after at most i + 1 comparisons, so a full round of the 200
        // names averages about 100 per lookup.
        for (auto& s : sprites)
            if (s && s->name == want) {
                found = s;
                break;
            }
        benchmark::DoNotOptimize(found);
        i = (i + 37) % names.size();
    }
}
BENCHMARK(BM_ScanSpriteListOf200);

}  // namespace
