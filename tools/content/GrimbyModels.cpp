// Grimby's parts from boxes and cylinders: tall and thin, 2.4 m with his head, arms hanging
// below his knees.

#include "tools/content/GrimbyModels.h"

namespace tools {

namespace {

// Dark skin, so the flashlight shows his shape without bleaching him.
ModelMaterialSettings skin(const char* name, double shade) {
    ModelMaterialSettings m;
    m.name = name;
    m.r = 0.16 * shade, m.g = 0.145 * shade, m.b = 0.13 * shade;
    return m;
}
// Drawn at its own colour, so it shows in the dark before the light reaches him.
ModelMaterialSettings glow(const char* name, double r, double g, double b) {
    ModelMaterialSettings m;
    m.name = name;
    m.r = r, m.g = g, m.b = b;
    m.er = r, m.eg = g, m.eb = b;
    return m;
}

GrimbyPart head() {
    GrimbyPart p{"grimby_head", {}};
    ModelBuilder& b = p.model;
    const int s = b.material(skin("Skin", 1)), dark = b.material(skin("Shadow", 0.55));
    const int eye = b.material(glow("Eyes", 1, 0.92, 0.6)), mouth = b.material(glow("Mouth", 0.3, 0.04, 0.03));
    const int n = b.node("Head");
    b.cylinder(n, s, {0, 0, 0}, 0.05, 0.09);
    b.box(n, s, {0, 0.09, -0.02}, {0.18, 0.08, 0.22});   // jaw
    b.box(n, s, {0, 0.23, 0}, {0.26, 0.22, 0.28});       // skull
    b.box(n, s, {0, 0.38, 0.01}, {0.22, 0.08, 0.24});    // crown
    b.box(n, dark, {0, 0.3, -0.145}, {0.27, 0.04, 0.03}); // brow
    for (double x : {-0.065, 0.065}) b.box(n, eye, {x, 0.26, -0.146}, {0.07, 0.035, 0.012});
    b.box(n, mouth, {0, 0.09, -0.135}, {0.12, 0.022, 0.012});
    return p;
}

GrimbyPart torso() {
    GrimbyPart p{"grimby_torso", {}};
    ModelBuilder& b = p.model;
    const int s = b.material(skin("Skin", 1)), dark = b.material(skin("Shadow", 0.55));
    const int n = b.node("Torso");
    b.box(n, s, {0, 0.04, 0}, {0.3, 0.14, 0.18});    // pelvis
    b.box(n, s, {0, 0.25, 0}, {0.2, 0.3, 0.14});     // waist
    b.box(n, s, {0, 0.6, 0}, {0.38, 0.42, 0.21});    // chest
    b.box(n, s, {0, 0.81, 0}, {0.5, 0.07, 0.17});    // shoulders
    for (int i = 0; i < 4; ++i) b.box(n, dark, {0, 0.46 + 0.06 * i, -0.108}, {0.34 - 0.02 * i, 0.018, 0.01});  // ribs
    b.cylinder(n, s, {0, 0.84, 0}, 0.055, 0.14);     // neck
    return p;
}

GrimbyPart arm() {
    GrimbyPart p{"grimby_arm", {}};
    ModelBuilder& b = p.model;
    const int s = b.material(skin("Skin", 1));
    const int n = b.node("Arm");
    b.cylinder(n, s, {0, -0.55, 0}, 0.045, 0.55, 8);   // upper arm
    b.cylinder(n, s, {0, -0.6, 0}, 0.05, 0.08, 8);     // elbow
    b.cylinder(n, s, {0, -1.05, 0}, 0.037, 0.47, 8);   // forearm
    b.box(n, s, {0, -1.1, -0.005}, {0.08, 0.1, 0.04}); // hand
    for (double x : {-0.027, 0.0, 0.027}) b.cylinder(n, s, {x, -1.32, -0.01}, 0.011, 0.18, 6);  // fingers
    return p;
}

GrimbyPart leg() {
    GrimbyPart p{"grimby_leg", {}};
    ModelBuilder& b = p.model;
    const int s = b.material(skin("Skin", 1));
    const int n = b.node("Leg");
    b.cylinder(n, s, {0, -0.5, 0}, 0.06, 0.5, 8);     // thigh
    b.cylinder(n, s, {0, -0.96, 0}, 0.045, 0.46, 8);  // shin
    b.box(n, s, {0, -0.98, -0.05}, {0.09, 0.04, 0.22});  // foot, toes forward
    return p;
}

} // namespace

const std::vector<GrimbyPart>& grimbyParts() {
    static const std::vector<GrimbyPart> parts = {head(), torso(), arm(), leg()};
    return parts;
}

std::vector<GeneratedFile> generateGrimbyModels() {
    std::vector<GeneratedFile> out;
    for (const GrimbyPart& p : grimbyParts()) out.push_back({"models/" + p.name + ".glb", p.model.glb()});
    return out;
}

} // namespace tools
