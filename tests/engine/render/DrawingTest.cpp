// What a person would see, read back from a small hidden window on Mesa's software renderer.
#include "RenderFixture.h"

#include "engine/render/RenderComponents.h"

using namespace engine;

namespace {

// A corridor 2 m wide running 40 m ahead of the camera, lit only by a spot light held at the
// camera, with fog from 4 to 12 m. The far end wall is lit white but lies beyond the fog.
std::string corridor(bool fullBrightOn, bool withGrimby) {
    std::string s = R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.02, 0.02, 0.02],
        "fogColor": [0, 0, 0], "fogStart": 4, "fogEnd": 12}]},
      {"name": "fullbrightenabler", "active": )" + std::string(fullBrightOn ? "true" : "false") + R"(,
       "components": [{"type": "FullBright"}]},
      {"name": "Player", "transform": {"position": [0, 1, 0]}, "children": [
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 70}], "children": [
          {"name": "Flashlight", "components": [{"type": "Light", "kind": "spot", "intensity": 3, "range": 14,
            "spotAngle": 40, "innerSpotAngle": 25}]}]}]},
      {"name": "Floor", "transform": {"position": [0, -0.05, 20], "scale": [2, 0.1, 40]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"texture": "textures/floor.png", "tileSize": 1}}]},
      {"name": "Ceiling", "transform": {"position": [0, 2.55, 20], "scale": [2, 0.1, 40]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"texture": "textures/ceiling.png", "tileSize": 1}}]},
      {"name": "WallL", "transform": {"position": [-1.05, 1.25, 20], "scale": [0.1, 2.5, 40]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"texture": "textures/wall.png", "tileSize": 1.5}}]},
      {"name": "WallR", "transform": {"position": [1.05, 1.25, 20], "scale": [0.1, 2.5, 40]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"texture": "textures/wall.png", "tileSize": 1.5}}]},
      {"name": "Near", "transform": {"position": [0, 1, 3], "scale": [1.2, 1.2, 0.1]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": [1, 1, 1, 1]}}]},
      {"name": "FarEnd", "transform": {"position": [0, 1.25, 30], "scale": [2, 2.5, 0.1]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": [1, 1, 1, 1]}}]},
      {"name": "FarLamp", "transform": {"position": [0, 1.25, 28]},
       "components": [{"type": "Light", "kind": "point", "intensity": 5, "range": 6}]})";
    if (withGrimby)
        s += R"(,{"name": "Grimby", "transform": {"position": [0, 1, 3.5], "rotation": [90, 180, 0], "scale": [1.2, 1, 1.8]},
                 "components": [{"type": "MeshRenderer", "mesh": "billboard",
                                 "material": {"texture": "textures/grimby.png", "alphaCutoff": 0.5}}]})";
    return s + "]";
}

bool reddish(const std::uint8_t* p) { return p[0] > 60 && p[0] > p[1] + 25 && p[0] > p[2] + 25; }

}  // namespace

class SceneDrawing : public ::testing::TestWithParam<bool> {};

// The same checks through the 3.3 core path and the ES 3.0 path.
TEST_P(SceneDrawing, FlashlightConeIsBrightAndTheFogSwallowsTheFarEnd) {
    GlContext& ctx = GlContext::get(GetParam());
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(corridor(false, false));
    Frame f = draw(w, GetParam());
    double cone = f.brightness(0.45, 0.42, 0.55, 0.58);   // the near white box, in the cone
    double corner = f.brightness(0.0, 0.0, 0.12, 0.12);
    EXPECT_GT(cone, 120) << "the cone lights the box ahead";
    EXPECT_LT(corner, cone / 3) << "edges of the frame stay dark";

    // Move the near box away: straight ahead is now the far end, lit by its lamp but 30 m
    // away, beyond the fog: black.
    w.e->findPath("Near")->setActive(false);
    f = draw(w, GetParam());
    double farEnd = f.brightness(0.47, 0.47, 0.53, 0.53);
    EXPECT_LT(farEnd, 3) << "nothing shows beyond the fog";
}

TEST_P(SceneDrawing, FullBrightLightsTheWholeFrame) {
    GlContext& ctx = GlContext::get(GetParam());
    REQUIRE_GL(ctx);
    RenderWorld dark, bright;
    dark.load(corridor(false, false));
    bright.load(corridor(true, false));
    Frame d = draw(dark, GetParam()), b = draw(bright, GetParam());
    EXPECT_GT(b.brightness(0, 0, 0.15, 1), d.brightness(0, 0, 0.15, 1) + 40) << "the walls at the edges show";
}

INSTANTIATE_TEST_SUITE_P(Contexts, SceneDrawing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES3" : "GL33"; });

TEST(Drawing, GrimbysPictureShowsWhenHeStandsInView) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(corridor(false, true));
    w.e->findPath("Near")->setActive(false);
    Frame with = draw(w, false);
    w.e->findPath("Grimby")->setActive(false);
    Frame without = draw(w, false);
    // The picture is a pale figure with red eyes; cut-out pixels show the corridor behind.
    EXPECT_GT(with.brightness(0.4, 0.3, 0.6, 0.7), without.brightness(0.4, 0.3, 0.6, 0.7) + 20);
    EXPECT_GT(with.countWhere(reddish) + 1, without.countWhere(reddish));
}

TEST(Drawing, ChaseEffectsDarkenTheCorners) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(R"([{"name": "Look", "components": [{"type": "RenderSettings", "fullBright": true}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Wall", "transform": {"position": [0, 0, 3], "scale": [20, 20, 0.1]},
       "components": [{"type": "MeshRenderer", "material": {"color": [0.8, 0.8, 0.8, 1]}}]},
      {"name": "Chase", "active": false, "components": [{"type": "PostProcessVolume", "vignette": 1, "grain": 0}]}])");
    Frame off = draw(w, false);
    w.e->findPath("Chase")->setActive(true);
    Frame on = draw(w, false);
    EXPECT_NEAR(on.brightness(0.45, 0.45, 0.55, 0.55), off.brightness(0.45, 0.45, 0.55, 0.55), 10);
    EXPECT_LT(on.brightness(0, 0, 0.08, 0.08), off.brightness(0, 0, 0.08, 0.08) - 60);
}

// The frame's tint and vignette fall on every pixel: on the surfaces drawn and on the clear
// colour where nothing was drawn (here the right half of the frame).
TEST(Drawing, EffectsFallOnTheSceneAndOnTheEmptyBackgroundAlike) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(R"([{"name": "Look", "components": [{"type": "RenderSettings", "fullBright": true, "clearColor": [0.8, 0.8, 0.8]}]},
      {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 90}]},
      {"name": "Wall", "transform": {"position": [-10, 0, 3], "scale": [20, 20, 0.1]},
       "components": [{"type": "MeshRenderer", "material": {"color": [0.8, 0.8, 0.8, 1]}}]},
      {"name": "Effects", "active": false, "components": [{"type": "PostProcessVolume", "vignette": 1, "grain": 0,
        "tint": [1, 0.5, 0.5]}]}])");
    Frame off = draw(w, false);
    w.e->findPath("Effects")->setActive(true);
    Frame on = draw(w, false);
    auto channel = [](const Frame& f, double x, double y, int c) {
        return int(f.px[(size_t(y * f.h) * size_t(f.w) + size_t(x * f.w)) * 4 + size_t(c)]);
    };
    for (double x : {0.3, 0.7}) {
        const char* half = x < 0.5 ? "the wall" : "the background";
        EXPECT_NEAR(channel(off, x, 0.5, 0), channel(off, x, 0.5, 1), 2) << half << " is grey without effects";
        EXPECT_GT(channel(on, x, 0.5, 0), channel(on, x, 0.5, 1) * 17 / 10) << half << " is tinted red";
        const double corner = x < 0.5 ? on.brightness(0, 0, 0.06, 0.06) : on.brightness(0.94, 0, 1, 0.06);
        const double cornerOff = x < 0.5 ? off.brightness(0, 0, 0.06, 0.06) : off.brightness(0.94, 0, 1, 0.06);
        EXPECT_LT(corner, cornerOff - 60) << half << "'s corner is darkened";
    }
}

// The player's brightness raises or lowers the scene's tones (a power of 1 / brightness), and
// at 1 leaves them as lit.
TEST(Drawing, BrightnessRaisesTheDarkTonesOfTheScene) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    struct Case { const char* brightness; double expected; };
    for (const Case& c : {Case{"1", 64}, Case{"2", 128}, Case{"0.5", 16}}) {
        RenderWorld w;
        w.load(std::string(R"([{"name": "Look", "components": [{"type": "RenderSettings", "fullBright": true, "brightness": )") +
               c.brightness + R"(}]},
          {"name": "Camera", "components": [{"type": "Camera"}]},
          {"name": "Wall", "transform": {"position": [0, 0, 3], "scale": [20, 20, 0.1]},
           "components": [{"type": "MeshRenderer", "material": {"color": [0.25, 0.25, 0.25, 1]}}]}])");
        Frame f = draw(w, false);
        EXPECT_NEAR(f.brightness(0.4, 0.4, 0.6, 0.6), c.expected, 3) << "brightness " << c.brightness;
    }
}

TEST(Drawing, TextsAndButtonsOfACanvasAreDrawn) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]},
        {"type": "Image", "color": [0.2, 0.8, 0.2, 1]}, {"type": "Button"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Play", "fontSize": 22, "alignment": 4, "color": [0, 0, 0, 1]}]}]}]}])");
    Frame f = draw(w, false);
    // The button covers the middle; the black label is inside it.
    auto green = [](const std::uint8_t* p) { return p[1] > 100 && p[1] > p[0] + 40; };
    auto dark = [](const std::uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
    int greenPx = 0, darkInButton = 0;
    for (int y = 30; y < 66; ++y)
        for (int x = 32; x < 128; ++x) {
            const std::uint8_t* p = &f.px[(size_t(y) * size_t(f.w) + size_t(x)) * 4];
            greenPx += green(p);
            darkInButton += dark(p);
        }
    EXPECT_GT(greenPx, 1500);
    EXPECT_GT(darkInButton, 40) << "the label's letters";
    EXPECT_GT(f.brightness(0, 0, 0.1, 1), -1);  // outside the button stays the clear colour
    EXPECT_LT(f.brightness(0, 0, 0.1, 1), 5);
}

TEST(Drawing, ChineseGlyphsAreDrawnNotBoxes) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    // Each character alone, large: boxes for missing glyphs would all look the same.
    std::vector<Frame> frames;
    for (const char* s : {"钥", "匙", "门"}) {
        RenderWorld w;
        w.load(std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "T", "components": [{"type": "RectTransform", "sizeDelta": [90, 80]},
            {"type": "Text", "text": ")") + s + R"(", "fontSize": 64, "alignment": 4}]}]}])");
        frames.push_back(draw(w, false));
    }
    auto lit = [](const std::uint8_t* p) { return p[0] > 128; };
    for (const Frame& f : frames) EXPECT_GT(f.countWhere(lit), 200);
    auto differing = [](const Frame& a, const Frame& b) {
        int n = 0;
        for (size_t i = 0; i < a.px.size(); i += 4) n += (a.px[i] > 128) != (b.px[i] > 128);
        return n;
    };
    EXPECT_GT(differing(frames[0], frames[1]), 150);
    EXPECT_GT(differing(frames[1], frames[2]), 150);
}

// A frame's texts are laid out before any is drawn; when a later text fills the glyph atlas
// and clears it, an earlier one must be laid out again, not drawn from glyphs that are gone.
TEST(Drawing, ATextStaysWholeWhenALaterTextOfTheFrameFillsTheGlyphAtlas) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    auto scene = [](bool withLargeText) {
        std::string s = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Small", "components": [{"type": "RectTransform", "sizeDelta": [90, 80]},
            {"type": "Text", "text": "钥", "fontSize": 64, "alignment": 4}]})";
        // Off screen, so only the atlas sees it: more large glyphs than the atlas holds.
        if (withLargeText)
            s += R"(, {"name": "Large", "components": [{"type": "RectTransform", "anchoredPosition": [4000, 0],
                "sizeDelta": [6000, 300]}, {"type": "Text", "text": "抵制不良游戏拒绝盗版注意自我保护谨防受骗上当", "fontSize": 240}]})";
        return s + "]}]";
    };
    RenderWorld alone, crowded;
    alone.load(scene(false));
    crowded.load(scene(true));
    const Frame a = draw(alone, false), b = draw(crowded, false);
    auto lit = [](const std::uint8_t* p) { return p[0] > 128; };
    ASSERT_GT(a.countWhere(lit), 200);
    EXPECT_EQ(a.px, b.px);
}

TEST(Drawing, HostOverlaysAreDrawnOnTop) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load("[]");
    std::vector<OverlayDraw> d = {{OverlayDraw::Kind::Fill, 0, 0, 160, 20, {0, 0, 1, 1}, {}, 0, 4},
                                  {OverlayDraw::Kind::Text, 0, 0, 160, 20, {1, 1, 1, 1}, "SIMULATED", 14, 4}};
    Frame f = draw(w, false, &d);
    EXPECT_GT(f.brightness(0, 0.85, 1, 1), 40) << "the strip at the bottom";
    auto white = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200; };
    EXPECT_GT(f.countWhere(white), 20) << "its text";
}
