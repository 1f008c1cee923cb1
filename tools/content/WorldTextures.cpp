// Surfaces of the house, the key and the creature. World textures tile: every noise lattice
// repeats across the image and every pattern's period divides its size.

#include "tools/content/ContentGenerator.h"
#include "tools/content/Raster.h"
#include "tools/content/Textures.h"

#include <algorithm>

namespace tools {

namespace {

// Draws eight pictures in code, one function per picture, and hands them over as PNG files. Most
// start with a paint pass that colours the whole canvas from noise and repeating patterns, and
// some then lay shapes on top, described by distance functions that are negative inside. Later
// layers cover earlier ones, so the order of the fill calls decides what is seen. The key and the
// creature have no paint pass, only filled shapes. The functions share no mutable state, and their
// random seeds are constants, so adding or reordering a random draw changes the picture. The last
// function runs them all and appends the encoded results.
constexpr int kTile = 256;

// Tileable noise sampled in pixels: `cells` lattice cells across a kTile-sized image.
double tileNoise(Vec p, int cellsX, int cellsY, int octaves, std::uint32_t seed, int size = kTile) {
    // The pixel position becomes a position in lattice cells, and the same cell counts go in as
    // the repeat period. With 4 cells over 256 pixels, x = 256 lands on cell 4, which is cell 0
    // again, so the right edge meets the left.
    return fbm(p.x * cellsX / size, p.y * cellsY / size, cellsX, cellsY, octaves, seed);
}

Image wallpaper() {
    Image img(kTile, kTile);
    const Rgba paper{0.46, 0.44, 0.33}, motif{0.36, 0.38, 0.27}, stain{0.30, 0.22, 0.12};
    img.paint([&](Vec p, Rgba) {
        // Damask-like motif on a 64-pixel lattice, the odd rows shifted by half a cell.
        const int row = static_cast<int>(p.y / 64);
        // Row 1 adds 32 before the wrap, so x = 40 becomes 72 and then 8. The image holds four
        // rows, an even number, so the alternation also carries on across the top and bottom
        // edges.
        const double sx = std::fmod(p.x + (row % 2) * 32.0, 64.0), sy = std::fmod(p.y, 64.0);
        const Vec c{32, 32}, q{sx, sy};
        // A diamond 14 pixels to each side and 24 up and down: -1 at the centre, 0 on the edge,
        // positive outside. The band from -0.25 to 0 is set to a weak 0.35 last, so it also
        // overrides the petals where they overlap it.
        const double diamond = (std::fabs(q.x - c.x) / 14.0 + std::fabs(q.y - c.y) / 24.0) - 1.0;
        const double petals = sdUnion(sdEllipse(q, {32, 14}, {5, 8}), sdEllipse(q, {32, 50}, {5, 8}));
        double m = diamond < 0 ? 1.0 : 0.0;
        if (petals < 0) m = 1.0;
        if (diamond < 0 && diamond > -0.25) m = 0.35;  // outlined centre
        Rgba c0 = mix(paper, motif, m * 0.8);
        // Thin stripes every 32 pixels.
        const double stripe = std::fmod(p.x, 32.0);
        if (stripe < 1.5) c0 = shade(c0, 0.85);
        // Age: broad tint drift, fine paper grain, vertical streaks, water stains with a rim.
        const double drift = tileNoise(p, 4, 4, 3, 11);
        const double grain = tileNoise(p, 64, 64, 2, 12);
        const double streak = tileNoise(p, 32, 2, 3, 13);
        const double blot = tileNoise(p, 3, 3, 4, 14);
        // Grain is taken relative to 0.5, so it lightens and darkens around the broad drift
        // instead of shifting the overall brightness.
        c0 = shade(c0, 0.8 + 0.35 * drift + 0.12 * (grain - 0.5));
        c0 = mix(c0, stain, smoothstep(0.55, 0.8, streak) * 0.45);
        const double wet = smoothstep(0.58, 0.66, blot);
        // The difference of two ramps makes a narrow peak: 0 at 0.56, 1 at 0.6 and back to 0 at
        // 0.66. Added to the wet tint it leaves a stain's border darker than its middle, where
        // only the 0.35 remains.
        const double rim = smoothstep(0.56, 0.6, blot) - smoothstep(0.6, 0.66, blot);
        c0 = mix(c0, stain, wet * 0.35 + rim * 0.4);
        c0.a = 1;
        return c0;
    });
    return img;
}

// Works in board coordinates, with g.x along the grain; for vertical boards the axes are swapped
// first. The cell counts in `along` and `across` are cut to whole numbers, as the lattice needs.
Rgba woodGrain(Vec p, Rgba base, double along, double across, std::uint32_t seed, bool vertical) {
    // Grain lines run along the board: stretched noise bends rings of a sine.
    const Vec g = vertical ? Vec{p.y, p.x} : p;
    const double warp = tileNoise(Vec{g.x, g.y}, static_cast<int>(along), static_cast<int>(across), 3, seed);
    // One ring is about 7 pixels wide (2π / 0.9). The warp is scaled by 40 pixels, so a change of
    // only 0.17 in the noise moves the lines by a whole ring, which gives the wavy grain.
    const double rings = 0.5 + 0.5 * dsin((g.y + warp * 40.0) * 0.9);
    // Cells 16 pixels long and 2 wide make short fibres that follow the board.
    const double fine = tileNoise(Vec{g.x, g.y}, 16, 128, 2, seed + 7);
    return shade(base, 0.78 + 0.22 * rings + 0.18 * (fine - 0.5));
}

Image woodFloor() {
    Image img(kTile, kTile);
    Prng rng(2001);
    constexpr int kPlankH = 32, kRows = kTile / kPlankH, kPlankL = 128;
    double offsets[kRows];
    // Two tints per row, because two planks of 128 pixels fill the 256-pixel width.
    double tints[kRows][2];
    for (int r = 0; r < kRows; ++r) {
        // Joints move in 16-pixel steps, so the ends of the planks do not line up from row to row.
        offsets[r] = rng.below(kPlankL / 16) * 16.0;
        tints[r][0] = rng.range(0.8, 1.15);
        tints[r][1] = rng.range(0.8, 1.15);
    }
    const Rgba oak{0.44, 0.29, 0.16};
    img.paint([&](Vec p, Rgba) {
        const int row = static_cast<int>(p.y / kPlankH);
        // Adding kTile before the wrap keeps the value positive, since fmod keeps the sign of its
        // input. For x = 10 and an offset of 112 this gives 154, which is plank 1, 26 pixels from
        // its start. The result stays below 256, so the plank index is 0 or 1 and fits `tints`.
        const double u = std::fmod(p.x - offsets[row] + kTile, double(kTile));
        const int plank = static_cast<int>(u / kPlankL);
        const double inRow = std::fmod(p.y, double(kPlankH)), inPlank = std::fmod(u, double(kPlankL));
        // The seed differs for each row and plank, so the grain breaks at the seams instead of
        // running on from board to board.
        Rgba c = woodGrain(p, shade(oak, tints[row][plank]), 4, 64, 300 + row * 2 + plank, false);
        // Dark seams between boards and at their ends, a soft edge bevel, worn centre.
        if (inRow < 1.5 || inPlank < 1.5) c = shade(c, 0.25);
        else if (inRow < 3 || inRow > kPlankH - 2) c = shade(c, 0.8);
        const double wear = tileNoise(p, 2, 2, 3, 31);
        c = shade(c, 0.85 + 0.3 * wear);
        c.a = 1;
        return c;
    });
    return img;
}

Image tileFloor() {
    Image img(kTile, kTile);
    Prng rng(2002);
    constexpr int kCell = 64, kCells = kTile / kCell;
    double tint[kCells][kCells];
    for (auto& row : tint)
        for (double& t : row) t = rng.range(0.9, 1.05);
    const Rgba cream{0.70, 0.68, 0.60}, slate{0.20, 0.22, 0.22}, grout{0.30, 0.29, 0.26};
    img.paint([&](Vec p, Rgba) {
        const int cx = static_cast<int>(p.x / kCell), cy = static_cast<int>(p.y / kCell);
        const double lx = std::fmod(p.x, double(kCell)), ly = std::fmod(p.y, double(kCell));
        // Four cells a side is an even count, so the chequer still alternates where the texture
        // repeats. An odd count would put two equal tiles next to each other there.
        Rgba c = ((cx + cy) % 2 == 0) ? cream : slate;
        c = shade(c, tint[cy][cx]);
        // Distance to the nearest side of the cell. Both neighbours give up 2 pixels, so a grout
        // line is 4 pixels wide.
        const double edge = std::min(std::min(lx, kCell - lx), std::min(ly, kCell - ly));
        if (edge < 2.0) c = grout;
        else if (edge < 4.0) c = shade(c, 0.9);
        const double dirt = tileNoise(p, 8, 8, 4, 41);
        // Dirt is mixed in after the grout is chosen, so it runs over tiles and joints alike.
        c = mix(c, Rgba{0.18, 0.15, 0.1}, smoothstep(0.5, 0.85, dirt) * 0.5);
        c = shade(c, 0.92 + 0.12 * tileNoise(p, 64, 64, 1, 42));
        c.a = 1;
        return c;
    });
    // A few hairline cracks, each kept inside one tile so the texture still tiles.
    for (int i = 0; i < 5; ++i) {
        const double ox = rng.below(kCells) * kCell, oy = rng.below(kCells) * kCell;
        // The braces make the two random draws happen from left to right. With a parenthesised
        // call their order would be up to the compiler, and the cracks could differ between
        // builds.
        Vec a{ox + rng.range(8, 56), oy + rng.range(8, 56)};
        for (int s = 0; s < 4; ++s) {
            // The next point wanders up to 14 pixels but stays 6 pixels inside the tile, so the
            // crack keeps clear of the grout. In a cell from 64 to 128 the limits are 70 and 122.
            Vec b{std::clamp(a.x + rng.range(-14, 14), ox + 6, ox + kCell - 6),
                  std::clamp(a.y + rng.range(-14, 14), oy + 6, oy + kCell - 6)};
            img.fillSolid([&](Vec p) { return sdSegment(p, a, b, 0.45); }, Rgba{0.08, 0.07, 0.06, 0.85});
            a = b;
        }
    }
    return img;
}

Image ceiling() {
    Image img(kTile, kTile);
    const Rgba plaster{0.58, 0.58, 0.55}, stain{0.45, 0.36, 0.2};
    img.paint([&](Vec p, Rgba) {
        const double stucco = tileNoise(p, 32, 32, 3, 51);
        const double mottle = tileNoise(p, 4, 4, 3, 52);
        const double blot = tileNoise(p, 2, 2, 4, 53);
        Rgba c = shade(plaster, 0.82 + 0.25 * stucco + 0.15 * (mottle - 0.5));
        const double wet = smoothstep(0.6, 0.7, blot);
        // Same rim trick as on the wallpaper, here peaking at 0.62 and gone at 0.7.
        const double rim = smoothstep(0.58, 0.62, blot) - smoothstep(0.62, 0.7, blot);
        c = mix(c, stain, wet * 0.3 + rim * 0.35);
        c.a = 1;
        return c;
    });
    return img;
}

// Lighting of a bevel from the slope of a distance field (light from the upper left).
double bevelLight(auto sdf, Vec p) {
    // Differences are taken over two pixels. On the left slope of a panel the distance falls by 1
    // per pixel going right, so dx is -2 and the light is +0.7; on the right slope it is -0.7.
    const double dx = sdf(Vec{p.x + 1, p.y}) - sdf(Vec{p.x - 1, p.y});
    const double dy = sdf(Vec{p.x, p.y + 1}) - sdf(Vec{p.x, p.y - 1});
    return (-dx - dy) * 0.35;
}

Image woodDoor() {
    constexpr int W = 256, H = 512;
    Image img(W, H);
    const Rgba wood{0.36, 0.2, 0.12};
    struct Panel {
        Vec c, half;
    };
    const Panel panels[] = {{{76, 140}, {44, 96}}, {{180, 140}, {44, 96}}, {{76, 380}, {44, 70}}, {{180, 380}, {44, 70}}};
    auto panelSdf = [&](Vec p) {
        // Starts far outside any shape, so the first union takes the first panel's distance.
        double d = 1e9;
        for (const Panel& pn : panels) d = sdUnion(d, sdBox(p, pn.c, pn.half, 3));
        return d;
    };
    img.paint([&](Vec p, Rgba) {
        Rgba c = woodGrain(p, wood, 8, 2, 61, true);
        // Negative inside a panel, so -10 marks the end of the sloped margin and 0 to 3 the groove
        // just outside it.
        const double d = panelSdf(p);
        if (d < 0) {
            // Raised panel: a sloped margin of 10 pixels, the flat field inside it.
            if (d > -10) c = shade(c, 1.0 + bevelLight(panelSdf, p));
            else c = shade(c, 1.05);
        } else if (d < 3) {
            c = shade(c, 0.45);  // the groove around each panel
        }
        const double grime = fbm(p.x / 64, p.y / 64, 4, 8, 4, 62);
        c = shade(c, 0.8 + 0.35 * grime);
        // The door's edges are darker where hands and years have been.
        const double edge = std::min(std::min(p.x, W - p.x), std::min(p.y, H - p.y));
        // Rises from 0.6 at the border towards 0.9 at 6 pixels in; 2 pixels in gives 0.7.
        if (edge < 6) c = shade(c, 0.6 + edge * 0.05);
        c.a = 1;
        return c;
    });
    const Vec knob{222, 270};
    // The plate goes down first, and the knob is drawn over it.
    img.fillSolid([&](Vec p) { return sdEllipse(p, {222, 270}, {12, 22}); }, Rgba{0.2, 0.15, 0.08, 1});
    img.fill([&](Vec p) { return sdCircle(p, knob, 9); },
             [&](Vec p, double) {
                 // The highlight is centred 3 pixels up and left of the knob's middle, matching
                 // the light on the panels, and fades out 9 pixels away.
                 const double hl = clamp01(1.0 - length(p - Vec{knob.x - 3, knob.y - 3}) / 9.0);
                 return Rgba{0.55 + 0.4 * hl, 0.42 + 0.35 * hl, 0.16 + 0.2 * hl, 1};
             });
    img.fillSolid([&](Vec p) { return sdUnion(sdCircle(p, {222, 300}, 3), sdBox(p, {222, 306}, {1.5, 5})); },
                  Rgba{0.02, 0.02, 0.02, 1});
    return img;
}

Image exitDoor() {
    constexpr int W = 256, H = 512;
    Image img(W, H);
    const Rgba steel{0.34, 0.36, 0.37}, rust{0.38, 0.18, 0.07};
    img.paint([&](Vec p, Rgba) {
        // Noise cells 128 pixels wide and 2 high look like horizontal brush marks.
        const double brush = fbm(p.x / 128, p.y / 2, 2, 256, 2, 71);
        Rgba c = shade(steel, 0.85 + 0.2 * brush);
        const double edge = std::min(std::min(p.x, W - p.x), std::min(p.y, H - p.y));
        if (edge < 10) c = shade(c, 0.7 + 0.02 * edge);
        else if (edge < 12) c = shade(c, 1.2);
        // The lattice of 6 by 11 cells covers 288 by 528 pixels, more than the door, so the rust
        // pattern does not repeat on it.
        const double corrosion = fbm(p.x / 48, p.y / 48, 6, 11, 4, 72);
        const double low = smoothstep(220, 512, p.y);
        // The height term lowers the threshold towards the floor: rust begins at a noise value of
        // 0.55 in the upper part, but already at 0.40 at the very bottom.
        c = mix(c, rust, smoothstep(0.55, 0.75, corrosion + 0.15 * low) * 0.8);
        c.a = 1;
        return c;
    });
    // Rivets along the frame.
    for (int i = 0; i < 2; ++i)
        for (double y = 24; y < H - 16; y += 32) {
            // Fifteen rivets a side, from y = 24 to 472, 6 pixels in from the edge and so within
            // the darker 10-pixel frame.
            const Vec r{i == 0 ? 6.0 : W - 6.0, y};
            img.fill([&](Vec p) { return sdCircle(p, r, 3.2); },
                     [&](Vec p, double) { return shade(steel, 1.1 + 0.3 * clamp01((r.y - p.y + r.x - p.x) / 4)); });
        }
    // Push bar and kick plate.
    img.fill([](Vec p) { return sdBox(p, {128, 290}, {104, 10}, 8); },
             [](Vec p, double) { return shade(Rgba{0.62, 0.63, 0.62, 1}, 1.15 - 0.04 * std::fabs(p.y - 286)); });
    img.fill([](Vec p) { return sdBox(p, {128, 470}, {112, 28}, 2); },
             [](Vec p, double) { return shade(Rgba{0.3, 0.31, 0.31, 1}, 0.9 + 0.2 * fbm(p.x / 2, p.y / 64, 128, 8, 2, 73)); });
    // The sign: green plate, white border and letters.
    img.fillSolid([](Vec p) { return sdBox(p, {128, 64}, {80, 30}, 4); }, Rgba{0.9, 0.92, 0.88, 1});
    // Drawn 4 pixels smaller on all sides than the white plate below it; what stays visible of
    // that plate is the border.
    img.fillSolid([](Vec p) { return sdBox(p, {128, 64}, {76, 26}, 3); }, Rgba{0.04, 0.42, 0.16, 1});
    const double cell = 6;
    drawText(img, "EXIT", {128 - textWidth("EXIT", cell) / 2, 64 - 3.5 * cell}, cell, Rgba{0.95, 0.97, 0.93, 1});
    return img;
}

Image brassKey() {
    constexpr int S = 256;
    Image img(S, S);
    const Vec centre{128, 128};
    const double tilt = -0.5;
    auto keySdf = [&](Vec p) {
        // The sample point is turned instead of the shape, and by the opposite angle, so the parts
        // below can be laid out along a level shaft at y = 128.
        const Vec q = rotate(p, centre, -tilt);
        const double bow = sdSubtract(sdCircle(q, {66, 128}, 38), sdCircle(q, {66, 128}, 20));
        const double collar = sdBox(q, {112, 128}, {6, 14}, 3);
        const double shaft = sdSegment(q, {100, 128}, {222, 128}, 8);
        double bits = sdBox(q, {200, 150}, {16, 16}, 2);
        // The notches are cut before the bits join the rest, so they can only remove metal from
        // the bits.
        bits = sdSubtract(bits, sdBox(q, {200, 164}, {5, 8}));
        bits = sdSubtract(bits, sdBox(q, {186, 168}, {3, 6}));
        return sdUnion(sdUnion(bow, collar), sdUnion(shaft, bits));
    };
    // Dark outline first, then the shaded brass inside it.
    img.fillSolid([&](Vec p) { return keySdf(p) - 1.5; }, Rgba{0.18, 0.12, 0.04, 1});
    img.fill(keySdf, [&](Vec p, double d) {
        const double depth = clamp01(-d / 6.0);
        // Brightness grows from the rim to 6 pixels deep. The slope is measured in picture
        // coordinates, not along the key, so the light still comes from the upper left whatever
        // the tilt.
        const double light = 0.7 + 0.45 * depth + bevelLight(keySdf, p) * 0.6;
        const double tarnish = fbm(p.x / 32, p.y / 32, 8, 8, 3, 81);
        Rgba c = shade(Rgba{0.78, 0.6, 0.26, 1}, light * (0.85 + 0.25 * tarnish));
        return c;
    });
    return img;
}

Image creature() {
    constexpr int W = 256, H = 512;
    Image img(W, H);
    // A gaunt figure, longer than a person: a tall skull, thin neck, hunched narrow shoulders,
    // arms hanging past the knees ending in long fingers, thin legs.
    auto bodySdf = [](Vec p) {
        // Body parts join by smooth union, whose last argument sets how softly they melt together.
        // Fingers and feet use the plain union to keep their edges crisp.
        double d = sdEllipse(p, {128, 78}, {34, 50});                       // skull
        d = sdSmoothUnion(d, sdSegment(p, {128, 120}, {128, 150}, 9), 8);   // neck
        d = sdSmoothUnion(d, sdEllipse(p, {128, 200}, {40, 58}), 14);       // chest
        d = sdSmoothUnion(d, sdEllipse(p, {128, 270}, {26, 40}), 14);       // waist
        d = sdSmoothUnion(d, sdSegment(p, {92, 162}, {164, 162}, 12), 10);  // shoulders
        d = sdSmoothUnion(d, sdSegment(p, {90, 164}, {70, 260}, 7), 6);     // upper arms
        d = sdSmoothUnion(d, sdSegment(p, {166, 164}, {186, 260}, 7), 6);
        d = sdSmoothUnion(d, sdSegment(p, {70, 260}, {60, 360}, 6), 5);     // forearms
        d = sdSmoothUnion(d, sdSegment(p, {186, 260}, {196, 360}, 6), 5);
        for (int f = 0; f < 4; ++f) {                                       // fingers
            // Gives -9, -3, 3 and 9. The left fingertips end at x = 45, 51, 57 and 63, with the
            // outer two 6 pixels lower, so the hand fans out.
            const double spread = (f - 1.5) * 6;
            d = sdUnion(d, sdSegment(p, {60, 360}, {54 + spread, 410 + std::fabs(spread)}, 2.2));
            d = sdUnion(d, sdSegment(p, {196, 360}, {202 + spread, 410 + std::fabs(spread)}, 2.2));
        }
        d = sdSmoothUnion(d, sdSegment(p, {114, 300}, {104, 400}, 9), 8);   // thighs
        d = sdSmoothUnion(d, sdSegment(p, {142, 300}, {152, 400}, 9), 8);
        d = sdSmoothUnion(d, sdSegment(p, {104, 400}, {100, 490}, 6), 5);   // shins
        d = sdSmoothUnion(d, sdSegment(p, {152, 400}, {156, 490}, 6), 5);
        d = sdUnion(d, sdEllipse(p, {94, 496}, {14, 6}));                  // feet
        d = sdUnion(d, sdEllipse(p, {162, 496}, {14, 6}));
        return d;
    };
    img.fill(bodySdf, [&](Vec p, double d) {
        // Full depth needs 14 pixels. The forearms are only 6 thick from axis to skin and reach
        // about 0.43, so the limbs stay greyer than the skull and chest.
        const double depth = clamp01(-d / 14.0);
        const double mottle = fbm(p.x / 24, p.y / 24, 11, 22, 4, 91);
        Rgba skin = mix(Rgba{0.48, 0.5, 0.56, 1}, Rgba{0.88, 0.87, 0.82, 1}, 0.35 + 0.65 * depth);
        skin = shade(skin, 0.85 + 0.25 * mottle);
        // Faint ribs across the chest.
        if (p.y > 170 && p.y < 240 && std::fabs(p.x - 128) < 32 && std::fmod(p.y - 170, 14) < 2.5)
            skin = shade(skin, 0.82);
        return skin;
    });
    // Hollow eye sockets with a dim red glint, and a long thin mouth.
    for (int side = -1; side <= 1; side += 2) {
        const Vec eye{128.0 + side * 14, 80};
        // Opacity is 0.6 at the socket's rim and full from 2.4 pixels inside, which softens the
        // edge.
        img.fill([&](Vec p) { return sdEllipse(p, eye, {10, 13}); },
                 [&](Vec, double d) { return Rgba{0.02, 0.01, 0.01, clamp01(0.6 - d / 6)}; });
        // Subtracting side * 1.5 moves both glints towards the nose, to x = 115.5 and 140.5.
        img.fill([&](Vec p) { return sdCircle(p, {eye.x - side * 1.5, eye.y + 2}, 2.6); },
                 [](Vec, double) { return Rgba{0.95, 0.15, 0.08, 1}; });
        // A faint glow over the glint, from nothing at 6 pixels out to a quarter opacity at the
        // centre.
        img.fill([&](Vec p) { return sdCircle(p, {eye.x - side * 1.5, eye.y + 2}, 6); },
                 [&](Vec, double d) { return Rgba{0.9, 0.1, 0.05, 0.25 * clamp01(-d / 6)}; });
    }
    img.fill([](Vec p) {
                 // A grin too wide for the face, its corners pulled up towards the eyes.
                 const double u = (p.x - 128) / 26;
                 // Adding to the sampled y lifts the shape: at the corners u² is 1, so the mouth
                 // sits at y = 103 instead of 110. It also thins there, from a half height of 2.6
                 // to 1.4.
                 return sdBox(Vec{p.x, p.y + 7.0 * u * u}, {128, 110}, {26, 1.4 + 1.2 * (1 - u * u)}, 1.2);
             },
             [](Vec, double) { return Rgba{0.05, 0.02, 0.02, 0.95}; });
    return img;
}

} // namespace

void addWorldTextures(std::vector<GeneratedFile>& out) {
    // Appends only, leaving earlier entries in `out` alone. "wall" becomes textures/wall.png.
    auto add = [&](const char* name, const Image& img) { out.push_back({std::string("textures/") + name + ".png", encodePng(img)}); };
    add("wall", wallpaper());
    add("floor", woodFloor());
    add("floor_tile", tileFloor());
    add("ceiling", ceiling());
    add("door", woodDoor());
    add("exit_door", exitDoor());
    add("key", brassKey());
    add("grimby", creature());
}

} // namespace tools
