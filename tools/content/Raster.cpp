/*
 * Draws by distance: a shape function tells how far a pixel centre lies from an edge,
 * Image::fill() turns that into coverage, and over() blends the colour into the canvas. Text takes
 * the same route, one rounded box per lit font cell. Colour channels stay unclamped doubles until
 * rgba8() rounds them to bytes for encodePng(). The noise functions touch no canvas; they wrap
 * their lattice so that patterns tile.
 */
#include "tools/content/Raster.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>

namespace tools {

// Positive angles carry +x towards +y, which looks clockwise on a canvas whose y runs down.
Vec rotate(Vec p, Vec centre, double radians) {
    const double s = dsin(radians), c = dcos(radians);
    const Vec d = p - centre;
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

Rgba mix(Rgba a, Rgba b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
Rgba shade(Rgba c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba withAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }

double sdCircle(Vec p, Vec c, double r) { return length(p - c) - r; }

// half includes the rounding: the box is shrunk by radius, then grown back by it. With half 10 and
// radius 2, a point 13 to the right has qx = 5 and qy = -8, so the distance is 5 - 2 = 3.
double sdBox(Vec p, Vec c, Vec half, double radius) {
    const double qx = std::fabs(p.x - c.x) - half.x + radius;
    const double qy = std::fabs(p.y - c.y) - half.y + radius;
    const double outside = length({std::max(qx, 0.0), std::max(qy, 0.0)});
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double sdSegment(Vec p, Vec a, Vec b, double r) {
    const Vec pa = p - a, ba = b - a;
    const double len2 = dot(ba, ba);
    // Clamping h to the ends gives round caps, and a segment of zero length becomes a circle about
    // a instead of dividing by zero.
    const double h = len2 > 0 ? clamp01(dot(pa, ba) / len2) : 0.0;
    return length(pa - ba * h) - r;
}

double sdEllipse(Vec p, Vec c, Vec radii) {
    // Scaled-distance estimate: exact on the axes, close enough elsewhere for drawing.
    const Vec q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    const double k0 = length(q);
    const double k1 = length({q.x / radii.x, q.y / radii.y});
    // k1 is 0 at the centre, where the formula would be 0 / 0; the nearest edge there is the
    // shorter radius away.
    if (k1 == 0.0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0) / k1;
}

double sdSmoothUnion(double a, double b, double k) {
    // k is the width of the blend and must be above 0. Once a and b differ by k or more the result
    // is the plain minimum; with a = b = 1 and k = 2 it dips to 0.5.
    const double h = clamp01(0.5 + 0.5 * (b - a) / k);
    return lerp(b, a, h) - k * h * (1.0 - h);
}

Image::Image(int width, int height, Rgba fill) : width_(width), height_(height), px_(std::size_t(width) * height, fill) {}

Rgba Image::get(int x, int y) const { return px_[std::size_t(y) * width_ + x]; }
void Image::set(int x, int y, Rgba c) { px_[std::size_t(y) * width_ + x] = c; }

// Straight alpha has to be weighted in and divided out again. Half-opaque red over an empty pixel
// gives outA = 0.5 and red 0.5 / 0.5 = 1, so soft edges keep their colour.
void Image::over(int x, int y, Rgba s) {
    const Rgba d = get(x, y);
    const double sa = clamp01(s.a);
    const double outA = sa + d.a * (1.0 - sa);
    if (outA <= 0.0) {
        set(x, y, {0, 0, 0, 0});
        return;
    }
    const double dw = d.a * (1.0 - sa);
    set(x, y, {(s.r * sa + d.r * dw) / outA, (s.g * sa + d.g * dw) / outA, (s.b * sa + d.b * dw) / outA, outA});
}

std::vector<std::uint8_t> Image::rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
    auto q = [](double v) { return static_cast<std::uint8_t>(std::floor(clamp01(v) * 255.0 + 0.5)); };
    for (const Rgba& c : px_) {
        // Fully transparent pixels carry no colour, which also keeps the files small.
        if (q(c.a) == 0) {
            out.insert(out.end(), {0, 0, 0, 0});
            continue;
        }
        out.push_back(q(c.r));
        out.push_back(q(c.g));
        out.push_back(q(c.b));
        out.push_back(q(c.a));
    }
    return out;
}

namespace {
double latticeValue(int x, int y, int px, int py, std::uint32_t seed) {
    // C++ remainders keep the sign, so negatives are lifted back into range: x = -1 with px = 4
    // gives 3.
    const int wx = ((x % px) + px) % px;
    const int wy = ((y % py) + py) % py;
    return hash3(static_cast<std::uint32_t>(wx), static_cast<std::uint32_t>(wy), seed) * 0x1p-32;
}
// Slope and curvature are 0 at both ends, so neighbouring cells join without creases.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
} // namespace

double valueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = fade(x - fx), ty = fade(y - fy);
    const double a = latticeValue(ix, iy, periodX, periodY, seed);
    const double b = latticeValue(ix + 1, iy, periodX, periodY, seed);
    const double c = latticeValue(ix, iy + 1, periodX, periodY, seed);
    const double d = latticeValue(ix + 1, iy + 1, periodX, periodY, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

double fbm(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles with the coordinates, so each octave still tiles over the same area.
        // The shifted seed gives each octave its own lattice values.
        sum += amp * valueNoise(x, y, periodX, periodY, seed + 101u * o);
        norm += amp;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
        amp *= 0.5;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875, and dividing restores the full range. At
    // least one octave is needed, or norm stays 0.
    return sum / norm;
}

namespace {
struct Glyph {
    char letter;
    std::array<const char*, 7> rows;
};
// clang-format off
const Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
};
// clang-format on
} // namespace

bool glyphCell(char letter, int column, int row) {
    if (column < 0 || column >= 5 || row < 0 || row >= 7) return false;
    for (const Glyph& g : kGlyphs)
        if (g.letter == letter) return g.rows[row][column] == '#';
    return false;
}

// Letters sit 6 cells apart and the last has no gap after it, so 4 letters span 23 cells.
double textWidth(std::string_view text, double cell) { return text.empty() ? 0.0 : (6.0 * text.size() - 1.0) * cell; }

void drawText(Image& img, std::string_view text, Vec topLeft, double cell, Rgba colour, double grow) {
    forEachTextCell(text, topLeft, cell, [&](Vec c) {
        // With cell 4 and grow 1 the squares are 6 pixels wide but still 4 apart, so neighbours
        // merge into thicker strokes.
        const double half = cell * 0.5 + grow;
        img.fillSolid([&](Vec p) { return sdBox(p, c, {half, half}, cell * 0.15); }, colour);
    });
}

std::vector<std::uint8_t> encodePng(const Image& img) {
    const std::vector<std::uint8_t> pixels = img.rgba8();
    std::vector<std::uint8_t> out;
    // Output may arrive in pieces, so each one is appended. The C callback cannot take a lambda
    // with captures, which is why the vector travels through ctx.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(sink, &out, img.width(), img.height(), 4, pixels.data(), img.width() * 4)) out.clear();
    return out;
}

} // namespace tools
