// The native ads' click-button backgrounds, read from the streaming-assets folder by the name a
// panel gives (`btnbgname` + ".png"). Bright on purpose: an ad's button has to read as a button
// over whatever picture the host sends.

#include "tools/content/ContentGenerator.h"
#include "tools/content/Raster.h"

namespace tools {

namespace {

Image nativeButton(Rgba top, Rgba bottom, Rgba rim) {
    Image img(256, 64);
    auto shape = [](Vec p) { return sdBox(p, {128, 32}, {124, 28}, 26); };
    img.fillSolid(shape, rim);
    img.fill([&](Vec p) { return shape(p) + 3; }, [&](Vec p, double) { return mix(top, bottom, clamp01((p.y - 6) / 52)); });
    img.fillSolid([](Vec p) { return sdBox(p, {128, 15}, {104, 3}, 3); }, Rgba{1, 1, 1, 0.22});
    return img;
}

}  // namespace

std::vector<GeneratedFile> generateStreamingAssets() {
    return {
        {"native_btn_gold.png", encodePng(nativeButton({0.98, 0.8, 0.3, 1}, {0.8, 0.5, 0.1, 1}, {0.45, 0.25, 0.05, 1}))},
        {"native_btn_red.png", encodePng(nativeButton({0.95, 0.3, 0.25, 1}, {0.65, 0.08, 0.06, 1}, {0.35, 0.03, 0.02, 1}))},
    };
}

}  // namespace tools
