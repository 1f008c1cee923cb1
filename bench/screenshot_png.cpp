// Encoding a screenshot: a picture of the level (docs/images/flashlight_cone.png, decoded once)
// written as PNG the way grimby play --screenshot writes its pictures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/FileIO.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Resources.h"

namespace {

void BM_WriteScreenshotPng(benchmark::State& state) {
    std::string error;
    auto bytes = engine::readFile(std::string(GRIMBY_CONTENT) + "/../docs/images/flashlight_cone.png");
    if (!bytes) {
        state.SkipWithError("the picture is missing");
        return;
    }
    engine::TexturePtr picture = engine::decodePng(*bytes, "flashlight_cone", &error);
    if (!picture) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string out = "/tmp/grimby-bench-screenshot.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::gl::writePng(out, picture->width, picture->height, picture->pixels));
    std::remove(out.c_str());
}
BENCHMARK(BM_WriteScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace
