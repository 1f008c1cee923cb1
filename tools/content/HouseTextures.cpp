// Surfaces that tell the rooms and their furniture apart: furniture wood, upholstery, rough
// planks, kitchen and bathroom tiles, striped and plain walls, carpet, three dim paintings, and
// ceilings a player looking up can tell apart: beamed, panelled and the nursery's painted stars.
// Small (128 pixels) because they repeat every half metre or so and each one costs the
// package; every noise lattice repeats across the image, so they tile.

#include "tools/content/ContentGenerator.h"
#include "tools/content/Raster.h"
#include "tools/content/Textures.h"

namespace tools {

namespace {

constexpr int kSide = 128;

double noise(Vec p, int cellsX, int cellsY, int octaves, std::uint32_t seed) {
    return fbm(p.x * cellsX / kSide, p.y * cellsY / kSide, cellsX, cellsY, octaves, seed);
}

// Light wood whose colour each piece's material sets; grain along x.
Image furnitureWood() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double warp = noise(p, 2, 8, 3, 101);
        const double rings = 0.5 + 0.5 * dsin((p.y + warp * 30.0) * kTwoPi / 16.0);
        const double fine = noise(p, 8, 64, 2, 102);
        const double v = 0.72 + 0.2 * rings + 0.16 * (fine - 0.5);
        return Rgba{v, v * 0.93, v * 0.86, 1};
    });
    return img;
}

// Woven cloth: a fine check of warp and weft with a faint mottle.
Image fabric() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const int x = int(p.x), y = int(p.y);
        const double weave = ((x / 2 + y / 2) % 2) ? 0.9 : 1.0;
        const double mottle = noise(p, 8, 8, 3, 111);
        const double v = weave * (0.78 + 0.22 * mottle);
        return Rgba{v, v, v, 1};
    });
    return img;
}

// Rough boards (crates, boarded windows): four planks with dark gaps and knots.
Image planks() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double inPlank = std::fmod(p.y, 32.0);
        const double warp = noise(p, 2, 8, 3, 121 + std::uint32_t(p.y / 32));
        const double grain = 0.5 + 0.5 * dsin((p.y + warp * 24.0) * kTwoPi / 8.0);
        const double rough = noise(p, 16, 64, 2, 122);
        double v = 0.55 + 0.15 * grain + 0.2 * (rough - 0.5);
        if (inPlank < 1.5 || inPlank > 30.5) v *= 0.35;
        return Rgba{v * 0.78, v * 0.62, v * 0.42, 1};
    });
    return img;
}

// Square glazed tiles with grout, stained towards the bottom of each repeat.
Image wallTile() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double gx = std::fmod(p.x, 32.0), gy = std::fmod(p.y, 32.0);
        const bool grout = gx < 1.5 || gy < 1.5;
        const double mottle = noise(p, 4, 4, 3, 131);
        const double v = grout ? 0.45 : 0.82 + 0.12 * mottle;
        return Rgba{v * 0.92, v * 0.97, v, 1};
    });
    return img;
}

// Faded vertical stripes (bedrooms, the nursery); the colour comes from the material.
Image wallStripes() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double s = std::fmod(p.x, 32.0);
        const double band = s < 12 ? 1.0 : (s < 14 ? 0.8 : 0.9);
        const double age = noise(p, 4, 2, 3, 141);
        const double v = band * (0.75 + 0.25 * age);
        return Rgba{v, v, v, 1};
    });
    return img;
}

// Bare plaster with cracks of damp (hall, storage, study).
Image wallPlaster() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double broad = noise(p, 4, 4, 4, 151);
        const double fine = noise(p, 32, 32, 2, 152);
        double v = 0.7 + 0.2 * broad + 0.1 * (fine - 0.5);
        const double crack = std::fabs(noise(p, 6, 6, 3, 153) - 0.5);
        if (crack < 0.012) v *= 0.7;
        return Rgba{v, v * 0.97, v * 0.92, 1};
    });
    return img;
}

// Short-pile carpet with a border band every repeat.
Image carpet() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double pile = noise(p, 64, 64, 1, 161);
        const double wear = noise(p, 4, 4, 3, 162);
        const double border = (std::fmod(p.x, 64.0) < 4 || std::fmod(p.y, 64.0) < 4) ? 0.75 : 1.0;
        const double v = border * (0.7 + 0.2 * pile + 0.15 * wear);
        return Rgba{v, v, v, 1};
    });
    return img;
}

// Dim oil paintings in gilt frames' insides: a moor under a moon, a portrait, a house.
Image painting(int which) {
    Image img(kSide, kSide);
    const Rgba sky[3] = {{0.10, 0.12, 0.2}, {0.16, 0.1, 0.07}, {0.08, 0.1, 0.12}};
    img.paint([&](Vec p, Rgba) {
        const double n = noise(p, 4, 4, 4, 171 + std::uint32_t(which));
        Rgba c = shade(sky[which], 0.8 + 0.5 * n);
        // Varnish cracks.
        if (std::fabs(noise(p, 16, 16, 2, 175) - 0.5) < 0.01) c = shade(c, 0.6);
        return c;
    });
    if (which == 0) {
        img.fillSolid([](Vec p) { return sdCircle(p, {92, 34}, 11); }, Rgba{0.85, 0.82, 0.6, 1});
        img.fillSolid([](Vec p) { return p.y - (88 + 10 * dsin(p.x / 18.0)); }, Rgba{0.07, 0.08, 0.05, 1});
    } else if (which == 1) {
        img.fillSolid([](Vec p) { return sdEllipse(p, {64, 52}, {20, 26}); }, Rgba{0.55, 0.42, 0.32, 1});
        img.fillSolid([](Vec p) { return sdEllipse(p, {64, 118}, {46, 40}); }, Rgba{0.12, 0.08, 0.07, 1});
        img.fillSolid([](Vec p) { return sdUnion(sdCircle(p, {56, 48}, 2.5), sdCircle(p, {72, 48}, 2.5)); },
                      Rgba{0.05, 0.03, 0.03, 1});
    } else {
        img.fillSolid([](Vec p) { return sdBox(p, {64, 80}, {30, 22}); }, Rgba{0.2, 0.18, 0.16, 1});
        img.fillSolid([](Vec p) { return std::max(p.y - 58, std::fabs(p.x - 64) - (58 - p.y) * 1.2 - 0) ; },
                      Rgba{0.14, 0.1, 0.09, 1});
        img.fillSolid([](Vec p) { return sdBox(p, {52, 78}, {5, 6}); }, Rgba{0.8, 0.6, 0.25, 1});
        img.fillSolid([](Vec p) { return p.y - 102; }, Rgba{0.06, 0.07, 0.05, 1});
    }
    return img;
}

// Plaster between two dark timber beams per repeat, running along x (kitchen, dining room).
Image ceilingBeams() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double plaster = 0.8 + 0.12 * noise(p, 4, 4, 3, 181) + 0.06 * (noise(p, 32, 32, 2, 182) - 0.5);
        Rgba c{plaster, plaster * 0.97, plaster * 0.9, 1};
        const double across = std::fmod(p.y, 64.0);
        if (across < 14) {
            const double grain = 0.5 + 0.5 * dsin((p.x + noise(p, 8, 2, 3, 183) * 40.0) * kTwoPi / 16.0);
            const double edge = (across < 1.5 || across > 12.5) ? 0.6 : 1.0;
            const double v = (0.26 + 0.06 * grain) * edge;
            c = {v, v * 0.75, v * 0.5, 1};
        } else if (across < 17) {
            c = shade(c, 0.7);  // the beam's shadow on the plaster
        }
        return c;
    });
    return img;
}

// Square panels sunk in a grid of mouldings, lit from one side (living room, study, front
// hall); the colour comes from the material: cream plaster or dark wood.
Image ceilingPanels() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double gx = std::fmod(p.x, 64.0), gy = std::fmod(p.y, 64.0);
        const double edge = std::min(std::min(gx, 64 - gx), std::min(gy, 64 - gy));
        double v = 0.78 + 0.1 * noise(p, 4, 4, 3, 191);
        if (edge < 4) v = 0.92;                                   // the moulding
        else if (edge < 7) v *= (gx < 7 || gy < 7) ? 0.62 : 0.85;  // its bevel, in shade on one side
        return Rgba{v, v, v, 1};
    });
    return img;
}

// A pale painted sky with small yellow stars and a crescent moon, faded and flaking.
Image ceilingStars() {
    Image img(kSide, kSide);
    img.paint([](Vec p, Rgba) {
        const double fade = 0.85 + 0.15 * noise(p, 4, 4, 3, 201);
        return Rgba{0.62 * fade, 0.72 * fade, 0.86 * fade, 1};
    });
    const Vec stars[] = {{20, 18}, {84, 30}, {50, 60}, {108, 84}, {26, 100}, {70, 112}, {112, 10}, {6, 64}};
    const Rgba gold{0.95, 0.85, 0.45, 1};
    for (Vec c : stars) {
        // A four-pointed star: two thin crossed ellipses and a dot.
        img.fillSolid([c](Vec q) { return sdUnion(sdEllipse(q, c, {5, 1.4}), sdEllipse(q, c, {1.4, 5})); }, gold);
        img.fillSolid([c](Vec q) { return sdCircle(q, c, 2); }, gold);
    }
    img.fillSolid([](Vec q) { return sdSubtract(sdCircle(q, {92, 62}, 10), sdCircle(q, {97, 58}, 9)); }, gold);
    img.paint([](Vec p, Rgba c) { return std::fabs(noise(p, 8, 8, 2, 202) - 0.5) < 0.015 ? shade(c, 0.8) : c; });
    return img;
}

} // namespace

void addHouseTextures(std::vector<GeneratedFile>& out) {
    auto add = [&](const std::string& name, const Image& img) { out.push_back({"textures/" + name + ".png", encodePng(img)}); };
    add("wood", furnitureWood());
    add("fabric", fabric());
    add("planks", planks());
    add("wall_tile", wallTile());
    add("wall_stripes", wallStripes());
    add("wall_plaster", wallPlaster());
    add("carpet", carpet());
    for (int i = 0; i < 3; ++i) add("painting_" + std::to_string(i + 1), painting(i));
    add("ceiling_beams", ceilingBeams());
    add("ceiling_panels", ceilingPanels());
    add("ceiling_stars", ceilingStars());
}

} // namespace tools
