// Which lights reach which surfaces: each mesh takes the nearest lights whose range reaches
// it, so a level with more lamps than a draw can take still has every lamp light its corner.
#include "RenderFixture.h"

#include <algorithm>
#include <cstdlib>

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

// A closed room of six walls 6 m across around the camera, lamps inside it near the walls
// and lamps outside it close behind each wall, and a box turned 30° on the floor; every
// renderer static (merged) or none.
std::string closedRoom(bool isStatic, int yaw) {
    const std::string st = isStatic ? "true" : "false";
    auto box = [&](const char* pos, const char* scale, const char* rotation = "0, 0, 0") {
        return std::string(R"(,{"name": "Wall", "transform": {"position": [)") + pos + R"(], "rotation": [)" + rotation +
               R"(], "scale": [)" + scale + R"(]}, "components": [{"type": "MeshRenderer", "mesh": "box", "isStatic": )" + st +
               R"(, "material": {"color": [0.9, 0.8, 0.7, 1]}}]})";
    };
    auto lamp = [](const char* pos, float range) {
        return std::string(R"(,{"name": "Lamp", "transform": {"position": [)") + pos +
               R"(]}, "components": [{"type": "Light", "kind": "point", "intensity": 2, "range": )" + std::to_string(range) + "}]}";
    };
    std::string s = R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.05, 0.05, 0.05],
        "fogColor": [0, 0, 0], "fogStart": 40, "fogEnd": 50}]},
      {"name": "Camera", "transform": {"position": [5, 0, 5], "rotation": [0, )" + std::to_string(yaw) + R"(, 0]},
       "components": [{"type": "Camera", "fieldOfView": 90}]})";
    s += box("5, -1.6, 5", "6.4, 0.2, 6.4") + box("5, 1.6, 5", "6.4, 0.2, 6.4");
    s += box("8.1, 0, 5", "0.2, 3.4, 6.4") + box("1.9, 0, 5", "0.2, 3.4, 6.4");
    s += box("5, 0, 8.1", "6.4, 3.4, 0.2") + box("5, 0, 1.9", "6.4, 3.4, 0.2");
    s += box("6, -1, 7", "0.6, 0.6, 0.6", "0, 30, 0");
    // Seven lamps in all, fewer than a draw takes, so that every box is given each in reach.
    s += lamp("7.2, 0.5, 6", 3) + lamp("2.8, -0.5, 4", 3) + lamp("5.5, 1.1, 7.5", 3);
    s += lamp("9, 0, 5", 4) + lamp("1, 0.5, 6", 4) + lamp("5, 0, 9", 4) + lamp("5, 2.5, 5", 3);
    return s + "]";
}

}  // namespace

// Merged, a wall's faces are drawn by which way they look, each with only the lamps in front
// of it: looking both ways round a closed room, the merged picture is the one drawn object by
// object (which gives every box every lamp in reach), lamps behind the walls included.
TEST(Lighting, LampsBehindAMergedWallLeaveItsFaceAsDrawnAlone) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    for (int yaw : {0, 90, 180, 270}) {
        RenderWorld alone, merged;
        alone.load(closedRoom(false, yaw));
        merged.load(closedRoom(true, yaw));
        const Frame a = draw(alone, false), m = draw(merged, false);
        ASSERT_EQ(a.px.size(), m.px.size());
        int differ = 0;
        for (size_t i = 0; i + 3 < a.px.size(); i += 4) {
            int most = 0;
            for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.px[i + c]) - int(m.px[i + c])));
            differ += most > 2 ? 1 : 0;
        }
        EXPECT_GT(a.brightness(0, 0, 1, 1), 20) << "the room is lit, looking at " << yaw;
        EXPECT_LE(differ, a.w * a.h / 500) << "pixels that differ by more than 2 levels, looking at " << yaw;
    }
}
