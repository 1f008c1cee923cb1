// Interface pictures: dark, worn panels with a blood-red accent, white icons readable over a
// dark scene, all on transparent backgrounds.

#include "tools/content/Raster.h"
#include "tools/content/Textures.h"

namespace tools {

namespace {

// Base colour of the symbols and rings; withAlpha gives the fainter strokes, so a change here
// shifts nearly every icon at once.
const Rgba kInk{0.94, 0.93, 0.9, 1};
const Rgba kAccent{0.55, 0.07, 0.06, 1};

// One distance function draws both layers. The red shape goes down first, then the dark face with
// 4 added to the distance, which pulls its edge in by 4 pixels and leaves a red rim.
Image panel() {
    Image img(256, 256);
    auto outer = [](Vec p) { return sdBox(p, {128, 128}, {124, 124}, 24); };
    img.fillSolid(outer, Rgba{0.35, 0.05, 0.05, 0.95});
    img.fill([&](Vec p) { return outer(p) + 4; }, [](Vec p, double) {
        // Dividing by 32 spreads 8 noise cells over the 256 pixels, matching the lattice size of 8
        // passed to fbm.
        const double grunge = fbm(p.x / 32, p.y / 32, 8, 8, 4, 201);
        return Rgba{0.05 + 0.04 * grunge, 0.05 + 0.03 * grunge, 0.06 + 0.03 * grunge, 0.88};
    });
    return img;
}

Image button(bool pressed) {
    Image img(256, 64);
    const double drop = pressed ? 2 : 0;
    // Pressing lowers only the top edge: the box runs from y 4 to 60 when up (32 ± 28) and from 8
    // to 60 when pressed (34 ± 26).
    auto shape = [&](Vec p) { return sdBox(p, {128, 32 + drop}, {124, 28 - drop}, 14); };
    img.fillSolid(shape, pressed ? Rgba{0.2, 0.03, 0.03, 1} : Rgba{0.75, 0.18, 0.14, 1});
    img.fill([&](Vec p) { return shape(p) + 3; }, [&](Vec p, double) {
        const double t = clamp01((p.y - 6) / 52);
        // The gradient flips with the state: lighter at the top when raised, darker at the top
        // when pressed, so the face looks sunken.
        const Rgba top = pressed ? Rgba{0.22, 0.03, 0.03, 1} : Rgba{0.55, 0.08, 0.07, 1};
        const Rgba bottom = pressed ? Rgba{0.36, 0.06, 0.05, 1} : Rgba{0.28, 0.03, 0.03, 1};
        return mix(top, bottom, t);
    });
    if (!pressed)  // a soft highlight along the top edge
        img.fillSolid([](Vec p) { return sdBox(p, {128, 14}, {108, 3}, 3); }, Rgba{1, 0.6, 0.55, 0.18});
    return img;
}

Image joystickBackground() {
    Image img(256, 256);
    const Vec c{128, 128};
    // Opacity grows with distance from the centre, from 0.25 in the middle to 0.40 at the rim.
    img.fill([&](Vec p) { return sdCircle(p, c, 122); },
             [&](Vec p, double) { return Rgba{0.05, 0.05, 0.06, 0.25 + 0.15 * length(p - c) / 122}; });
    // Taking the absolute distance turns the disc into an outline: 2.5 pixels either side of
    // radius 119, so it ends at 121.5, just inside the disc of 122.
    img.fillSolid([&](Vec p) { return std::fabs(sdCircle(p, c, 119)) - 2.5; }, withAlpha(kInk, 0.5));
    for (int i = 0; i < 4; ++i) {  // arrow ticks pointing out
        const double a = i * kPi / 2;
        const Vec dir{dcos(a), dsin(a)}, side{-dir.y, dir.x};
        // Each tick is two strokes meeting at the tip. For i = 0 the direction is +x, so the tip
        // is (232, 128) and the strokes end at (220, 137) and (220, 119).
        const Vec tip = c + dir * 104, l = c + dir * 92 + side * 9, r = c + dir * 92 - side * 9;
        img.fillSolid([&](Vec p) { return sdUnion(sdSegment(p, tip, l, 2.5), sdSegment(p, tip, r, 2.5)); }, withAlpha(kInk, 0.55));
    }
    return img;
}

Image joystickKnob() {
    Image img(128, 128);
    const Vec c{64, 64};
    img.fill([&](Vec p) { return sdCircle(p, c, 58); }, [&](Vec p, double) {
        // Shading is measured from a point up and left of the centre, so the knob looks lit from
        // there. The lower right rim lies over 70 pixels away, which is where the clamp takes
        // effect.
        const double t = clamp01(length(p - Vec{54, 52}) / 70);
        return Rgba{0.92 - 0.4 * t, 0.91 - 0.4 * t, 0.88 - 0.4 * t, 0.7};
    });
    img.fillSolid([&](Vec p) { return std::fabs(sdCircle(p, c, 56)) - 2; }, withAlpha(kInk, 0.9));
    return img;
}

Image crosshair() {
    Image img(64, 64);
    const Vec c{32, 32};
    // Every part widens by the same amount, so one shape serves as both outline and core. The arms
    // stop 8 pixels from the centre, leaving a gap around the dot.
    auto lines = [&](Vec p, double grow) {
        double d = sdCircle(p, c, 2 + grow);
        d = sdUnion(d, sdSegment(p, {32, 12}, {32, 24}, 1.5 + grow));
        d = sdUnion(d, sdSegment(p, {32, 40}, {32, 52}, 1.5 + grow));
        d = sdUnion(d, sdSegment(p, {12, 32}, {24, 32}, 1.5 + grow));
        return sdUnion(d, sdSegment(p, {40, 32}, {52, 32}, 1.5 + grow));
    };
    img.fillSolid([&](Vec p) { return lines(p, 1.5); }, Rgba{0, 0, 0, 0.6});  // keeps it visible on light walls
    // Must come after the dark pass, which covers this whole area and would otherwise hide it.
    img.fillSolid([&](Vec p) { return lines(p, 0); }, kInk);
    return img;
}

Image staminaBar(bool background) {
    Image img(256, 64);
    // Bar and background share this box and image size, so the two pictures line up.
    auto shape = [](Vec p) { return sdBox(p, {128, 32}, {124, 20}, 12); };
    if (background) {
        img.fillSolid(shape, Rgba{0.02, 0.02, 0.02, 0.6});
        // Shifting by 1.5 before taking the absolute value keeps the outline within the shape: it
        // covers distances from -3 to 0.
        img.fillSolid([&](Vec p) { return std::fabs(shape(p) + 1.5) - 1.5; }, withAlpha(kInk, 0.45));
        return img;
    }
    img.fill(shape, [](Vec p, double) {
        const double t = clamp01((p.y - 12) / 40);
        return mix(Rgba{0.78, 0.86, 0.35, 1}, Rgba{0.3, 0.55, 0.1, 1}, t);
    });
    img.fillSolid([](Vec p) { return sdBox(p, {128, 20}, {110, 3}, 3); }, Rgba{1, 1, 1, 0.25});
    return img;
}

// Icons share a dark disc with a thin ring; the symbol is drawn in white on top.
Image iconBase() {
    Image img(128, 128);
    img.fillSolid([](Vec p) { return sdCircle(p, {64, 64}, 60); }, Rgba{0.04, 0.04, 0.05, 0.55});
    // The ring spans radii 56 to 60, so its outer edge meets the disc's.
    img.fillSolid([](Vec p) { return std::fabs(sdCircle(p, {64, 64}, 58)) - 2; }, withAlpha(kInk, 0.6));
    return img;
}

Image interactIcon() {
    Image img = iconBase();
    // An open hand: palm, four fingers, thumb.
    img.fillSolid(
        [](Vec p) {
            double d = sdBox(p, {64, 78}, {18, 16}, 8);
            const double xs[] = {49, 59, 69, 79}, tops[] = {46, 38, 38, 44};
            // Fingers start at y 72, inside the palm, which begins at 62, and the smooth union
            // rounds the joints. With y pointing down, the smaller tops give the longer middle
            // fingers.
            for (int i = 0; i < 4; ++i) d = sdSmoothUnion(d, sdSegment(p, {xs[i], 72}, {xs[i], tops[i]}, 4.2), 2);
            return sdSmoothUnion(d, sdSegment(p, {44, 84}, {32, 66}, 4.5), 3);
        },
        kInk);
    return img;
}

Image flashlightIcon() {
    Image img = iconBase();
    const Vec c{64, 64};
    const double a = -kPi / 4;
    img.fillSolid(
        [&](Vec p) {
            // Turning the sample point back by the angle lets the parts below be laid out along x,
            // while the result points up and right, as the beam does.
            const Vec q = rotate(p, c, -a);
            double d = sdBox(q, {52, 64}, {20, 7}, 3);                                       // body
            const double head = sdBox(q, {78, 64}, {7, 7 + (q.x - 71) * 0.6}, 1);            // flared head
            d = sdUnion(d, sdSubtract(head, std::fabs(q.x - 78) - 7));
            return sdUnion(d, sdBox(q, {50, 55}, {4, 2.5}, 1));                              // switch
        },
        kInk);
    for (int i = -1; i <= 1; ++i) {  // beam
        // Three rays, 0.35 radians apart about the flashlight's own axis, so changing that angle
        // turns both together.
        const double r = a + i * 0.35;
        const Vec from = c + Vec{dcos(r), dsin(r)} * 26, to = c + Vec{dcos(r), dsin(r)} * 44;
        img.fillSolid([&](Vec p) { return sdSegment(p, from, to, 2.5); }, withAlpha(kInk, 0.85));
    }
    return img;
}

Image sprintIcon() {
    Image img = iconBase();
    for (int i = 0; i < 2; ++i) {
        const double x = 52 + i * 18;
        img.fillSolid([&](Vec p) { return sdUnion(sdSegment(p, {x, 44}, {x + 16, 64}, 5), sdSegment(p, {x + 16, 64}, {x, 84}, 5)); },
                      kInk);
    }
    for (int i = 0; i < 3; ++i) {  // speed lines
        const double y = 52 + i * 12;
        // Lower lines start 3 pixels further right but all end at x 40, giving lengths of 14, 11
        // and 8.
        img.fillSolid([&](Vec p) { return sdSegment(p, {26.0 + i * 3, y}, {40, y}, 2); }, withAlpha(kInk, 0.7));
    }
    return img;
}

Image pauseIcon() {
    Image img = iconBase();
    // The bars cover x 45 to 59 and 69 to 83, symmetric about the disc's centre at 64.
    img.fillSolid([](Vec p) { return sdUnion(sdBox(p, {52, 64}, {7, 24}, 3), sdBox(p, {76, 64}, {7, 24}, 3)); }, kInk);
    return img;
}

// A title in the logo's style: blocks of dried blood with drips and two eyes below, from the
// centres of its lit cells (each `cell` pixels square) starting at `top`; rows below `dripFrom` may drip.
Image bloodTitle(const std::vector<Vec>& cells, double cell, double top, double dripFrom, std::uint32_t seed) {
    Image img(512, 256);
    // A fixed seed gives the same drips on every run.
    Prng rng(seed);
    struct Drip {
        Vec from;
        double len, r;
    };
    std::vector<Drip> drips;
    // Random numbers are drawn only for cells below the limit, and in cell order, so adding or
    // reordering such cells changes the drips after them. The braces also guarantee that length is
    // drawn before radius.
    for (Vec c : cells)
        if (c.y > dripFrom && rng.uniform() < 0.5) drips.push_back({c, rng.range(10, 60), rng.range(2.5, 4.5)});
    auto letters = [&](Vec p, double grow) {
        // Starts farther away than any pixel, so an empty cell list draws no letters.
        double d = 1e9;
        // The extra 0.6 makes neighbouring cells overlap and fuse without seams: a 12-pixel cell
        // gets a half size of 6.6.
        for (Vec c : cells) d = sdUnion(d, sdBox(p, c, {cell * 0.5 + 0.6 + grow, cell * 0.5 + 0.6 + grow}, grow));
        for (const Drip& dr : drips) {
            // A neck at 0.6 of the drip's radius blends into the letter, and a full-radius drop
            // hangs at its end.
            d = sdSmoothUnion(d, sdSegment(p, dr.from, dr.from + Vec{0, dr.len}, dr.r * 0.6 + grow), 3);
            d = sdUnion(d, sdCircle(p, dr.from + Vec{0, dr.len}, dr.r + grow));
        }
        return d;
    };
    // The grown dark copy goes first, leaving a 4-pixel border around the blood drawn over it.
    img.fillSolid([&](Vec p) { return letters(p, 4); }, Rgba{0.02, 0.01, 0.01, 0.95});
    img.fill([&](Vec p) { return letters(p, 0); }, [&](Vec p, double) {
        // Fresh at the top, darker where it has run down.
        const double run = clamp01((p.y - top) / 140);
        const double clot = fbm(p.x / 16, p.y / 16, 32, 16, 3, 302);
        return shade(Rgba{0.66, 0.05, 0.04, 1}, 1.0 - 0.45 * run + 0.3 * (clot - 0.5));
    });
    // Two small eyes peering from the dark below the name.
    for (int side = -1; side <= 1; side += 2)
        img.fill([&](Vec p) { return sdEllipse(p, {256.0 + side * 16, 222}, {7, 4}); },
                 [](Vec, double d) { return Rgba{0.95, 0.9, 0.7, clamp01(-d / 2)}; });
    return img;
}

Image logo() {
    const std::string_view name = "GRIMBY";
    const double cell = 12;
    // Half the text width is taken from 256, the middle of the 512-pixel image that bloodTitle
    // creates.
    const Vec origin{256 - textWidth(name, cell) / 2, 60};
    std::vector<Vec> cells;
    forEachTextCell(name, origin, cell, [&](Vec c) { cells.push_back(c); });
    // Drips hang from the bottom of some lit cells of each letter's lowest rows.
    return bloodTitle(cells, cell, origin.y, origin.y + 6 * cell, 301);
}

} // namespace

// Gives other source files access to bloodTitle, which the unnamed namespace keeps local to this
// one.
Image titleInBlood(const std::vector<Vec>& cells, double cell, double top, double dripFrom, std::uint32_t seed) {
    return bloodTitle(cells, cell, top, dripFrom, seed);
}

void addInterfaceTextures(std::vector<GeneratedFile>& out) {
    // The name becomes the output path, for example ui/panel.png, so renaming an entry renames the
    // file.
    auto add = [&](const char* name, const Image& img) { out.push_back({std::string("ui/") + name + ".png", encodePng(img)}); };
    add("panel", panel());
    add("button", button(false));
    add("button_pressed", button(true));
    add("joystick_bg", joystickBackground());
    add("joystick_knob", joystickKnob());
    add("crosshair", crosshair());
    add("stamina_bar", staminaBar(false));
    add("stamina_bg", staminaBar(true));
    add("interact_icon", interactIcon());
    add("flashlight_icon", flashlightIcon());
    add("sprint_icon", sprintIcon());
    add("pause_icon", pauseIcon());
    add("logo", logo());
}

// All four groups fill the same list, and the calls run in this order.
std::vector<GeneratedFile> generateTextures() {
    std::vector<GeneratedFile> out;
    addWorldTextures(out);
    addHouseTextures(out);
    addInterfaceTextures(out);
    addChineseTextures(out);
    return out;
}

} // namespace tools
