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
