// Chinese versions of interface pictures, for the domestic build's picture folders under
// chinese/. Each keeps the name and size of the picture it replaces and carries a red seal
// with the character 中 (drawn from strokes, no font), so a swapped picture is plain to see.

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "tools/content/Raster.h"
#include "tools/content/Textures.h"

namespace tools {

namespace {

// The generated picture at `path`, decoded back into the canvas it was drawn on.
Image decoded(const std::vector<GeneratedFile>& files, const std::string& path) {
    for (const GeneratedFile& f : files) {
        if (f.path != path) continue;
        int w = 0, h = 0, n = 0;
        stbi_uc* px = stbi_load_from_memory(f.bytes.data(), static_cast<int>(f.bytes.size()), &w, &h, &n, 4);
        if (!px) break;
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const stbi_uc* p = px + (std::size_t(y) * w + x) * 4;
                img.set(x, y, Rgba{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0});
            }
        stbi_image_free(px);
        return img;
    }
    return Image(1, 1);  // an empty result fails the content test rather than hiding here
}

// A square seal of side 2 * r centred at c: red ground, 中 in white.
void seal(Image& img, Vec c, double r) {
    img.fillSolid([&](Vec p) { return sdBox(p, c, {r, r}, r * 0.18); }, Rgba{0.78, 0.1, 0.08, 1});
    const double t = r * 0.11;  // stroke half-width
    const Vec mouth{r * 0.58, r * 0.3};
    img.fillSolid(
        [&](Vec p) {
            const double box = std::fabs(sdBox(p, c, mouth, t * 0.5)) - t;
            const double stem = sdSegment(p, {c.x, c.y - r * 0.78}, {c.x, c.y + r * 0.78}, t);
            return sdUnion(box, stem);
        },
        Rgba{0.98, 0.95, 0.9, 1});
}

struct Variant {
    const char* folder;
    const char* name;
    double cx, cy, r;  // the seal, as fractions of the picture's width and height (r of the height)
};

// A small set: the last folder holds the pictures the interface swaps; the earlier folders
// each hold one picture, as the folders are loaded in turn.
const Variant kVariants[] = {
    {"chinese/Textures", "pause_icon", 0.5, 0.5, 0.22},
    {"chinese/Textures/LevelIcon", "interact_icon", 0.72, 0.72, 0.16},
    {"chinese/UI 2.0", "sprint_icon", 0.72, 0.72, 0.16},
    {"chinese/UI 2.0/2.0", "button", 0.86, 0.5, 0.34},
    {"chinese/UI 2.0/2.0", "button_pressed", 0.86, 0.53, 0.3},
    {"chinese/UI 2.0/2.0", "panel", 0.78, 0.22, 0.12},
    {"chinese/UI 2.0/2.0", "logo", 0.84, 0.82, 0.1},
};

}  // namespace

void addChineseTextures(std::vector<GeneratedFile>& out) {
    std::vector<GeneratedFile> made;
    for (const Variant& v : kVariants) {
        Image img = decoded(out, std::string("ui/") + v.name + ".png");
        seal(img, {img.width() * v.cx, img.height() * v.cy}, img.height() * v.r);
        made.push_back({std::string(v.folder) + "/" + v.name + ".png", encodePng(img)});
    }
    out.insert(out.end(), made.begin(), made.end());
}

} // namespace tools
