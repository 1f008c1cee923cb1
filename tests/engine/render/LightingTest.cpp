// Which lights reach which surfaces: each mesh takes the nearest lights whose range reaches
// it, so a level with more lamps than a draw can take still has every lamp light its corner.
#include "RenderFixture.h"

using namespace engine;

namespace {

// Ten white boxes in a row 6 m ahead, each with a short-ranged lamp just in front of it and
// nothing else lighting the hall.
constexpr int kBoxes = 10;
constexpr float kSpacing = 1.2f;

std::string lampRow() {
    std::string s = R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0, 0, 0],
        "fogColor": [0, 0, 0], "fogStart": 40, "fogEnd": 50}]},
      {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 90}]})";
    for (int i = 0; i < kBoxes; ++i) {
        float x = (float(i) - (kBoxes - 1) / 2.0f) * kSpacing;
        std::string n = std::to_string(i), px = std::to_string(x);
        s += R"(,{"name": "Box)" + n + R"(", "transform": {"position": [)" + px + R"(, 0, 6], "scale": [0.5, 0.5, 0.5]},
                  "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": [1, 1, 1, 1]}}]},
                 {"name": "Lamp)" + n + R"(", "transform": {"position": [)" + px + R"(, 0, 5.4]},
                  "components": [{"type": "Light", "kind": "point", "intensity": 3, "range": 0.7}]})";
    }
    return s + "]";
}

}  // namespace

TEST(Lighting, EveryLampLightsItsOwnBoxWithMoreLampsThanADrawTakes) {
    static_assert(kBoxes > gl::Renderer::kMaxLights, "more lamps than one draw can take");
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(lampRow());
    Frame f = draw(w, false);
    // Where each box's centre lands: 90° vertical field, so x / (z × aspect) across the half width.
    const double aspect = double(f.w) / f.h;
    for (int i = 0; i < kBoxes; ++i) {
        double x = (double(i) - (kBoxes - 1) / 2.0) * kSpacing;
        double cx = 0.5 + 0.5 * x / (5.75 * aspect);
        double lit = f.brightness(cx - 0.005, 0.49, cx + 0.005, 0.51);
        EXPECT_GT(lit, 100) << "box " << i << " is lit by its lamp";
    }
    // Between the middle two boxes the lamps reach nothing to light.
    EXPECT_LT(f.brightness(0.497, 0.45, 0.503, 0.55), 3);
}

namespace {

// A spot light held at the camera (90° field), its cone 40° across, and one white box.
std::string spotAndBox(const char* position, const char* scale, bool isStatic) {
    return std::string(R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0, 0, 0],
        "fogColor": [0, 0, 0], "fogStart": 40, "fogEnd": 50}]},
      {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 90}], "children": [
        {"name": "Spot", "components": [{"type": "Light", "kind": "spot", "intensity": 3, "range": 10,
          "spotAngle": 40, "innerSpotAngle": 30}]}]},
      {"name": "Box", "transform": {"position": [)") + position + R"(], "scale": [)" + scale + R"(]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "isStatic": )" + (isStatic ? "true" : "false") +
           R"(, "material": {"color": [1, 1, 1, 1]}}]}])";
}

}  // namespace

// A spot light is left out of a surface's lights only where its cone cannot reach: a box near
// the cone's edge, and a wall whose middle lies far outside the cone but whose end enters it,
// are still lit there; merged or drawn alone.
TEST(Lighting, ASpotLightsWhatItsConeReachesEvenWhenTheBoxMostlyLiesOutside) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    struct Case {
        const char* what;
        const char* position;
        const char* scale;
        double x, z;  // a point of the box's near face to look at, in metres
        bool lit;
    };
    const Case cases[] = {
        {"a box 16 degrees off the axis, inside the 20-degree edge", "1.15, 0, 4", "0.3, 0.3, 0.3", 1.15, 3.85, true},
        {"a wall from 0.5 to 6.5 m aside, its end in the cone", "3.5, 0, 3", "6, 1, 0.2", 0.7, 2.9, true},
        {"the same wall's far part, outside the cone", "3.5, 0, 3", "6, 1, 0.2", 2.6, 2.9, false},
    };
    for (const Case& c : cases)
        for (bool isStatic : {false, true}) {
            RenderWorld w;
            w.load(spotAndBox(c.position, c.scale, isStatic));
            Frame f = draw(w, false);
            const double aspect = double(f.w) / f.h, sx = 0.5 + 0.5 * c.x / (c.z * aspect);
            const double seen = f.brightness(sx - 0.01, 0.48, sx + 0.01, 0.52);
            if (c.lit) EXPECT_GT(seen, 20) << c.what << (isStatic ? ", merged" : "");
            else EXPECT_LT(seen, 3) << c.what << (isStatic ? ", merged" : "");
        }
}

// Two boxes of one surface in one cell share a merged draw; a short lamp beside one of them
// reaches only that one, and follows the lamp when it moves.
TEST(Lighting, ALampLightsTheMemberOfAMergedBatchItReaches) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0, 0, 0],
        "fogColor": [0, 0, 0], "fogStart": 40, "fogEnd": 50}]},
      {"name": "Camera", "transform": {"position": [5, 0, 0]}, "components": [{"type": "Camera", "fieldOfView": 90}]},
      {"name": "Left", "transform": {"position": [3, 0, 5], "scale": [0.5, 0.5, 0.5]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "isStatic": true, "material": {"color": [1, 1, 1, 1]}}]},
      {"name": "Right", "transform": {"position": [7, 0, 5], "scale": [0.5, 0.5, 0.5]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "isStatic": true, "material": {"color": [1, 1, 1, 1]}}]},
      {"name": "Lamp", "transform": {"position": [3, 0, 4.4]},
       "components": [{"type": "Light", "kind": "point", "intensity": 3, "range": 0.8}]}])");
    auto sides = [&](double& left, double& right) {
        Frame f = draw(w, false);
        const double aspect = double(f.w) / f.h;
        const double l = 0.5 - 0.5 * 2 / (4.75 * aspect), r = 0.5 + 0.5 * 2 / (4.75 * aspect);
        left = f.brightness(l - 0.01, 0.48, l + 0.01, 0.52);
        right = f.brightness(r - 0.01, 0.48, r + 0.01, 0.52);
    };
    double left = 0, right = 0;
    sides(left, right);
    EXPECT_GT(left, 60);
    EXPECT_LT(right, 3);
    w.e->find("Lamp")->transform().setPosition(Vec3(7, 0, 4.4));
    sides(left, right);
    EXPECT_LT(left, 3);
    EXPECT_GT(right, 60);
}

namespace {

// A white box filling the middle of the view, its face 5 m ahead, over a dim ambient, lit by
// any of: a directional light along the view, a point lamp 1 m in front of it and a spot held at
// the camera.
std::string boxLitBy(bool directional, bool point, bool spot) {
    std::string s = R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.1, 0.1, 0.1],
        "fogColor": [0, 0, 0], "fogStart": 40, "fogEnd": 50}]},
      {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 90}]},
      {"name": "Box", "transform": {"position": [0, 0, 6], "scale": [2, 2, 2]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": [1, 1, 1, 1]}}]})";
    if (directional)
        s += R"(,{"name": "Sun", "components": [{"type": "Light", "kind": "directional", "intensity": 0.2}]})";
    if (point)
        s += R"(,{"name": "Lamp", "transform": {"position": [0, 0, 4]},
                  "components": [{"type": "Light", "kind": "point", "intensity": 0.3, "range": 3}]})";
    if (spot)
        s += R"(,{"name": "Torch", "components": [{"type": "Light", "kind": "spot", "intensity": 1, "range": 10,
                  "spotAngle": 40, "innerSpotAngle": 30}]})";
    return s + "]";
}

}  // namespace

// Each kind of light has its own loop in the shader, spots and directional lights only in the
// programs for surfaces they reach, and a surface no point lamp reaches is given a black one:
// what reaches the box is the ambient plus each light's own share, and with no light at all
// exactly the ambient.
TEST(Lighting, EachKindOfLightAddsItsOwnShareAndNoLightAddsNothing) {
    for (bool es : {false, true}) {
        GlContext& ctx = GlContext::get(es);
        REQUIRE_GL(ctx);
        auto seen = [&](bool directional, bool point, bool spot) {
            RenderWorld w;
            w.load(boxLitBy(directional, point, spot));
            return draw(w, es).brightness(0.48, 0.48, 0.52, 0.52);
        };
        const char* context = es ? "ES" : "core";
        const double ambient = seen(false, false, false);
        EXPECT_NEAR(ambient, 0.1 * 255, 0.6) << context;
        const double sun = seen(true, false, false) - ambient, lamp = seen(false, true, false) - ambient,
                     torch = seen(false, false, true) - ambient;
        EXPECT_GT(sun, 40) << context;
        EXPECT_GT(lamp, 40) << context;
        EXPECT_GT(torch, 15) << context;
        EXPECT_NEAR(seen(true, true, false), ambient + sun + lamp, 2) << context << ": the sun after a lamp";
        EXPECT_NEAR(seen(true, false, true), ambient + sun + torch, 2) << context << ": the sun after a spot";
        EXPECT_NEAR(seen(true, true, true), ambient + sun + lamp + torch, 3) << context << ": all three";
    }
}
