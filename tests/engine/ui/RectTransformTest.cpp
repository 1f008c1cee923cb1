/*
 * Checks where interface rectangles land on the screen, comparing worldCorners() with pixel values
 * counted from the bottom-left. The fixture starts an engine with one canvas, and child() hangs
 * rectangles with given anchors, pivot, offset and size below a parent. The tests then change a
 * parent, the canvas scale, the screen size or a world position and ask for the corners again,
 * mostly without running a frame, so the answer has to follow the current values. The last two
 * tests build their own worlds to check what the creation step and scene data produce.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Corners run bottom-left, top-left, top-right, bottom-right, so got must keep that order. Each
// must also lie at z = 0, flat on the screen plane.
void expectCorners(const std::array<Vec3, 4>& got, Vec2 bl, Vec2 tr, const std::string& what) {
    const Vec2 want[4] = {bl, {bl.x, tr.y}, tr, {tr.x, bl.y}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " corner " << i;
        EXPECT_NEAR(got[i].z, 0, 1e-3f) << what << " corner " << i;
    }
}

// child() uses only the anchors, pivot, pos and size; tests that state their corners separately
// leave bl and tr empty.
struct Layout {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Vec2 bl, tr;  // expected screen pixels on 1280 × 720, canvas scale 1
};

class RectLayout : public ::testing::Test {
protected:
    UiWorld w;
    Engine* e = nullptr;
    SceneObject* canvas = nullptr;
    void SetUp() override {
        e = &w.start();
        canvas = &e->createObject("Canvas");
        canvas->addComponent<Canvas>();
        // Adds the rectangle at once. The creation step would add one too, but only when a frame
        // runs, and several tests read corners before any frame.
        RectTransform::ensure(*canvas);
    }
    RectTransform& child(SceneObject& parent, const char* name, const Layout& l) {
        SceneObject& o = e->createObject(name, &parent);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = l.anchorMin;
        r.anchorMax = l.anchorMax;
        r.pivot = l.pivot;
        r.anchoredPosition = l.pos;
        r.sizeDelta = l.size;
        return r;
    }
};

// A rectangle measures its anchor span plus size, and its pivot sits at the same fraction of that
// span plus pos. In the last row the anchors span x 640 to 1280 and y 0 to 720, giving 640 × 710;
// the pivot, at the lower right, lands on (1275, 5), so the left edge is 635 and the top 715.
const Layout kLayouts[] = {
    {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335}, {690, 385}},
    {"bottom bar", {.5f, 0}, {.5f, 0}, {.5f, .5f}, {0, 15}, {250, 6}, {515, 12}, {765, 18}},
    {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10}, {1270, 710}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 40}, {10, 670}, {110, 710}},
    {"right half, pivot low", {.5f, 0}, {1, 1}, {1, 0}, {-5, 5}, {0, -10}, {635, 5}, {1275, 715}},
};

}  // namespace

TEST_F(RectLayout, AnchoredRectanglesOnTheScreenCanvas) {
    for (const Layout& l : kLayouts) {
        auto& r = child(*canvas, l.what, l);
        expectCorners(r.worldCorners(), l.bl, l.tr, l.what);
        Rect local = r.rect();
        EXPECT_NEAR(local.width, l.tr.x - l.bl.x, 1e-3f) << l.what;
        // rect() is measured from the pivot: a centred width of 100 starts at x = -50.
        EXPECT_NEAR(local.x, -l.pivot.x * local.width, 1e-3f) << l.what;
    }
    // The canvas itself covers the screen.
    expectCorners(canvas->getComponent<RectTransform>()->worldCorners(), {0, 0}, {1280, 720}, "canvas");
}

TEST_F(RectLayout, NestedRectanglesFollowTheirParent) {
    // The panel covers (640, 360) to (1040, 560), because its pivot is its lower-left corner and
    // sits at the screen's centre.
    auto& panel = child(*canvas, "Panel", {"", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {400, 200}, {}, {}});
    auto& corner = child(panel.object(), "Corner", {"", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}, {}, {}});
    auto& fill = child(panel.object(), "Fill", {"", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {}, {}});
    expectCorners(corner.worldCorners(), {990, 510}, {1040, 560}, "corner of panel");
    expectCorners(fill.worldCorners(), {640, 360}, {1040, 560}, "fill of panel");

    // Moving and resizing the parent carries the children along.
    panel.anchoredPosition = {-100, -60};
    // The panel now runs from (540, 300) to (740, 400); the corner keeps its 50 × 50 size while
    // the fill shrinks with the panel.
    panel.sizeDelta = {200, 100};
    expectCorners(corner.worldCorners(), {690, 350}, {740, 400}, "corner after the panel moved");
    expectCorners(fill.worldCorners(), {540, 300}, {740, 400}, "fill after the panel moved");
}

TEST_F(RectLayout, ScaleWithScreenSizeAppliesTheCanvasFactor) {
    struct Case { const char* what; Vec2 reference; float match; Vec2 screen; float factor; };
    // A match of 0 takes the width ratio alone, 1 the height ratio alone. Between them the ratios
    // blend by powers, not by a plain average: the third row gives 4^0.5 × 1^0.5 = 2, where an
    // average would give 2.5.
    const Case cases[] = {
        {"width twice the reference", {640, 360}, 0, {1280, 720}, 2},
        {"height half the reference", {1280, 1440}, 1, {1280, 720}, 0.5f},
        {"blend of x4 and x1 at 0.5", {320, 720}, 0.5f, {1280, 720}, 2},
        {"wider screen follows width", {1280, 720}, 0, {1920, 1080}, 1.5f},
    };
    auto& scaler = canvas->addComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    auto& box = child(*canvas, "Box", {"", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 0}, {100, 50}, {}, {}});
    for (const Case& c : cases) {
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        e->system<UiSystem>().screenSize = c.screen;
        EXPECT_NEAR(canvas->getComponent<Canvas>()->scaleFactor(), c.factor, 1e-4f) << c.what;
        // Both offset and size grow with the factor. At factor 2 the centre is (660, 360) and the
        // half size (100, 50), so the box runs from (560, 310) to (760, 410).
        Vec2 centre = c.screen * 0.5f + Vec2{10 * c.factor, 0};
        Vec2 half = Vec2{50, 25} * c.factor;
        expectCorners(box.worldCorners(), centre - half, centre + half, c.what);
        Rect cr = canvas->getComponent<RectTransform>()->rect();
        EXPECT_NEAR(cr.width * c.factor, c.screen.x, 1e-2f) << c.what;
    }
}

TEST_F(RectLayout, ScreenCanvasIgnoresItsParentPlacement) {
    // The player's crosshair canvas hangs below the camera; it must still cover the screen.
    SceneObject& cam = e->createObject("Camera");
    cam.transform().setPosition({3, 1.7f, -8});
    cam.transform().setEulerAngles({20, 135, 0});
    cam.transform().setLocalScale({2, 2, 2});
    SceneObject& c2 = e->createObject("AutoCrosshair", &cam);
    c2.addComponent<Canvas>().pixelPerfect = true;
    auto& scaler = c2.addComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The screen is twice this in both directions, so the factor is 2 whatever the match value,
    // and 25 units become 50 pixels round the centre.
    scaler.referenceResolution = {640, 360};
    c2.transform().setPosition({0, 0, 0});
    auto& cross = child(c2, "Crosshair", {"", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {25, 25}, {}, {}});
    expectCorners(cross.worldCorners(), {615, 335}, {665, 385}, "crosshair, factor 2");
}

TEST_F(RectLayout, SettingTheWorldPositionMovesTheCorners) {
    // A banner placeholder anchored to the bottom edge, lifted so that its lower edge sits on
    // the screen's bottom: world y = half its height.
    auto& banner = child(*canvas, "bannerTest", {"", {.5f, 0}, {.5f, 0}, {.5f, .5f}, {30, 200}, {320, 50}, {}, {}});
    e->runFrame(1.0 / 60);  // the creation step lays the rectangle out into the Transform
    Transform& t = banner.object().transform();
    Vec3 p = t.position();
    EXPECT_NEAR(p.x, 670, 1e-3f);
    p.y = banner.rect().height / 2;
    t.setPosition(p);
    expectCorners(banner.worldCorners(), {510, 0}, {830, 50}, "banner after the move");
    // The anchor is on the bottom edge, y = 0, so world y 25 becomes an offset of 25, while x
    // stays 670 - 640 = 30.
    EXPECT_NEAR(banner.anchoredPosition.y, 25, 1e-3f);
    EXPECT_NEAR(banner.anchoredPosition.x, 30, 1e-3f);

    // The move is kept as layout: a new screen size re-anchors it instead of undoing it.
    e->system<UiSystem>().screenSize = {1000, 500};
    expectCorners(banner.worldCorners(), {370, 0}, {690, 50}, "banner on a smaller screen");
}

TEST(RectTransformCreation, ElementsMadeFromCodeGetARectangle) {
    UiWorld w;
    Engine& e = w.start();
    SceneObject& c = e.createObject("AutoCrosshair");
    c.addComponent<Canvas>();
    SceneObject& img = e.createObject("Crosshair", &c);
    img.addComponent<Image>();
    EXPECT_EQ(img.getComponent<RectTransform>(), nullptr);  // added by the image's creation step
    e.runFrame(1.0 / 60);
    ASSERT_NE(img.getComponent<RectTransform>(), nullptr);
    ASSERT_NE(c.getComponent<RectTransform>(), nullptr);
    EXPECT_EQ(img.getComponents<RectTransform>().size(), 1u);
    // Without a UiSystem the screen is the headless default.
    UiWorld bare;
    Engine& b = bare.start(false);
    EXPECT_EQ(screenSizeOf(b), Vec2(1280, 720));
}

TEST(RectTransformScene, LayoutFromSceneData) {
    UiWorld w;
    w.start();
    w.load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
               "children": [{"name": "Logo", "components": [
                  {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                   "anchoredPosition": [-8, -8], "sizeDelta": [64, 32]},
                  {"type": "Image", "sprite": "ui/button.png", "color": [1, 1, 1, 0.5]}]}]}])");
    // The creation step in this frame writes the layout into the Transform. Its position is the
    // pivot, here the top-right corner: 1280 - 8 = 1272.
    w.e->runFrame(1.0 / 60);
    SceneObject* logo = w.e->findPath("Canvas/Logo");
    ASSERT_NE(logo, nullptr);
    expectCorners(logo->getComponent<RectTransform>()->worldCorners(), {1208, 680}, {1272, 712}, "logo");
    // The object's own Transform already carries the layout after the creation step.
    EXPECT_NEAR(logo->transform().position().x, 1272, 1e-3f);
    auto* image = logo->getComponent<Image>();
    ASSERT_TRUE(image->sprite);
    // The sprite's name is the file name without folder or extension.
    EXPECT_EQ(image->sprite->name, "button");
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}
