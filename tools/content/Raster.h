#pragma once

// A small software canvas for the texture generators: straight-alpha RGBA in doubles, shapes
// drawn from signed distances (anti-aliased by one pixel of coverage), tileable value noise and
// a blocky capital-letter font of our own.

#include "tools/content/Determinism.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec a) { return std::sqrt(dot(a, a)); }
Vec rotate(Vec p, Vec centre, double radians);

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba mix(Rgba a, Rgba b, double t);
Rgba shade(Rgba c, double k);  // scales colour, keeps alpha
Rgba withAlpha(Rgba c, double a);

// Signed distances in pixels; negative inside.
double sdCircle(Vec p, Vec c, double r);
double sdBox(Vec p, Vec c, Vec half, double radius = 0);
double sdSegment(Vec p, Vec a, Vec b, double r);
double sdEllipse(Vec p, Vec c, Vec radii);
inline double sdUnion(double a, double b) { return a < b ? a : b; }
inline double sdSubtract(double a, double cut) { return a > -cut ? a : -cut; }
double sdSmoothUnion(double a, double b, double k);

class Image {
public:
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});
    int width() const { return width_; }
    int height() const { return height_; }
    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    void over(int x, int y, Rgba c);

    // Replaces every pixel with fn(centre, current colour).
    template <class F>
    void paint(F fn) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) set(x, y, fn(Vec{x + 0.5, y + 0.5}, get(x, y)));
    }
    // Composites colour(centre, distance) over the pixels where sdf(centre) covers them.
    template <class D, class C>
    void fill(D sdf, C colour) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const Vec p{x + 0.5, y + 0.5};
                const double d = sdf(p);
                const double coverage = clamp01(0.5 - d);
                if (coverage <= 0.0) continue;
                Rgba c = colour(p, d);
                c.a *= coverage;
                over(x, y, c);
            }
    }
    template <class D>
    void fillSolid(D sdf, Rgba c) {
        fill(sdf, [c](Vec, double) { return c; });
    }

    std::vector<std::uint8_t> rgba8() const;

private:
    int width_, height_;
    std::vector<Rgba> px_;
};

// Value noise in [0, 1) on a lattice that repeats every periodX by periodY cells.
double valueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);
// Sum of octaves, each twice the frequency (and period) of the last; result in [0, 1).
double fbm(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed);

// Draws text in a 5x7 block font, each lit cell a rounded square of `cell` pixels.
// Letters the font lacks are drawn as gaps.
void drawText(Image& img, std::string_view text, Vec topLeft, double cell, Rgba colour, double grow = 0);
double textWidth(std::string_view text, double cell);
// Calls fn(cellCentre) for every lit cell of the text.
template <class F>
void forEachTextCell(std::string_view text, Vec topLeft, double cell, F fn);
bool glyphCell(char letter, int column, int row);

template <class F>
void forEachTextCell(std::string_view text, Vec topLeft, double cell, F fn) {
    double x = topLeft.x;
    for (char ch : text) {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyphCell(ch, col, row)) fn(Vec{x + (col + 0.5) * cell, topLeft.y + (row + 0.5) * cell});
        x += 6 * cell;
    }
}

// PNG encoding (RGBA8) into memory; empty on failure.
std::vector<std::uint8_t> encodePng(const Image& img);

} // namespace tools
