// Chinese versions of interface pictures, for the domestic build's picture folders under
// chinese/. Each keeps the name and size of the picture it replaces. The logo spells the game's
// Chinese name, 格林比, in the English logo's blood blocks (glyphs drawn here on a 12 × 12 grid,
// no font); the buttons, the panel and the icons take the gold trim that domestic players know
// from the genre, so the whole interface reads as one set beside the Chinese logo.

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <functional>

#include "tools/content/Raster.h"
#include "tools/content/Textures.h"

namespace tools {

namespace {

const Rgba kGold{0.86, 0.66, 0.26, 0.95};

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

// 格林比, one 12 × 12 grid a character, '#' lit.
const char* const kName[3][12] = {
    {"..#....#....", "..#....####.", "#####.#...#.", "..#..#.#.#..", ".###....#...", "#.#.#..#.#..",
     "..#..##...##", "..#.........", "..#..######.", "..#..#....#.", "..#..#....#.", "..#..######."},
    {"..#......#..", "..#......#..", "#####.######", "..#......#..", ".###....###.", "#.#.#..#.#.#",
     "..#...#..#..", "..#......#..", "..#......#..", "..#......#..", "..#......#..", "..#......#.."},
    {".#.....#....", ".#.....#....", ".#.....#...#", ".#.....#..#.", ".#.....#.#..", ".####..##...",
     ".#.....#....", ".#.....#....", ".#.....#....", ".#.....#....", ".#..#..#...#", ".####..#####"},
};

Image chineseLogo() {
    const double cell = 10, gap = 2 * cell, side = 12 * cell;
    const Vec origin{256 - (3 * side + 2 * gap) / 2, 40};
    std::vector<Vec> cells;
    for (int ch = 0; ch < 3; ++ch)
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 12; ++col)
                if (kName[ch][row][col] == '#')
                    cells.push_back({origin.x + ch * (side + gap) + (col + 0.5) * cell, origin.y + (row + 0.5) * cell});
    return titleInBlood(cells, cell, origin.y, origin.y + 10 * cell, 311);
}

// A gold line along the inside of a shape given by its signed distance.
void trim(Image& img, const std::function<double(Vec)>& shape, double inset, double width) {
    img.fillSolid([&](Vec p) { return std::fabs(shape(p) + inset) - width; }, kGold);
}

struct Variant {
    const char* folder;
    const char* name;
    std::function<void(Image&)> dress;
};

// A small set: the last folder holds the pictures the interface swaps; the earlier folders
// each hold one picture, as the folders are loaded in turn.
std::vector<Variant> variants() {
    auto iconRing = [](Image& img) { trim(img, [](Vec p) { return sdCircle(p, {64, 64}, 58); }, 1, 2.2); };
    return {
        {"chinese/Textures", "pause_icon", iconRing},
        {"chinese/Textures/LevelIcon", "interact_icon", iconRing},
        {"chinese/UI 2.0", "sprint_icon", iconRing},
        {"chinese/UI 2.0/2.0", "button",
         [](Image& img) { trim(img, [](Vec p) { return sdBox(p, {128, 32}, {124, 28}, 14); }, 6, 1.4); }},
        {"chinese/UI 2.0/2.0", "button_pressed",
         [](Image& img) { trim(img, [](Vec p) { return sdBox(p, {128, 34}, {124, 26}, 14); }, 6, 1.4); }},
        {"chinese/UI 2.0/2.0", "panel",
         [](Image& img) { trim(img, [](Vec p) { return sdBox(p, {128, 128}, {124, 124}, 24); }, 12, 1.6); }},
    };
}

}  // namespace

void addChineseTextures(std::vector<GeneratedFile>& out) {
    std::vector<GeneratedFile> made;
    for (const Variant& v : variants()) {
        Image img = decoded(out, std::string("ui/") + v.name + ".png");
        v.dress(img);
        made.push_back({std::string(v.folder) + "/" + v.name + ".png", encodePng(img)});
    }
    made.push_back({"chinese/UI 2.0/2.0/logo.png", encodePng(chineseLogo())});
    out.insert(out.end(), made.begin(), made.end());
}

} // namespace tools
