// The on-screen controls: joystick value, touch-pad deltas and the bound button.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "kits/controls/ControlButton.h"
#include "kits/controls/ControlsTypes.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace {

using engine::Vec2;

// Drives the joystick, touch pad and button with direct pointer and press calls and compares what
// they report. The joystick's value can be read straight after a pointer call, while the touch pad
// gathers movement and turns it into a value only when a frame runs. Each test gets its own
// engine, but all of them share the one type registry built here on first use, with the core and
// interface types registered before the controls.
engine::TypeRegistry& types() {
    static engine::TypeRegistry t = [] {
        engine::TypeRegistry r;
        engine::registerCoreTypes(r);
        engine::registerUiTypes(r);
        kits::registerControlsTypes(r);
        return r;
    }();
    return t;
}

class Controls : public ::testing::Test {
protected:
    engine::Engine e{types()};
};

TEST_F(Controls, JoystickValueIsTheDisplacementOverHalfTheWidthAtMostOne) {
    auto& j = e.createObject("Stick").addComponent<kits::FloatingJoystick>();
    // Half of 200 is a reach of 100 pixels. From (300, 300), a move to x = 350 gives 50 / 100 =
    // 0.5, and x = 600 gives 3, which is cut to 1. The diagonal (100, 100) has length 1.41 and is
    // shortened to about 0.707 on both axes, keeping its direction.
    j.backgroundWidth = 200;
    struct Case { Vec2 to; Vec2 want; };
    const Case cases[] = {
        {{350, 300}, {0.5f, 0}},  {{300, 200}, {0, -1}}, {{600, 300}, {1, 0}},
        {{400, 400}, {std::sqrt(0.5f), std::sqrt(0.5f)}}, {{300, 300}, {0, 0}},
    };
    for (const Case& c : cases) {
        j.pointerDown({300, 300});
        // The landing point becomes the origin, so a touch that hasn't moved reads zero wherever
        // it lands.
        EXPECT_EQ(j.value(), Vec2(0));
        j.pointerMove(c.to);
        EXPECT_NEAR(j.value().x, c.want.x, 1e-5f);
        EXPECT_NEAR(j.value().y, c.want.y, 1e-5f);
        // The small allowance covers float rounding when a diagonal is shortened to length 1.
        EXPECT_LE(glm::length(j.value()), 1 + 1e-6f);
        j.pointerUp();
        EXPECT_EQ(j.value(), Vec2(0)) << "released: zero";
    }
    j.pointerMove({500, 500});
    EXPECT_EQ(j.value(), Vec2(0)) << "moves without a touch are ignored";
    j.pointerDown({0, 0});
    // A NaN position must not get into the value. The exact comparison below would catch it, since
    // NaN equals nothing.
    j.pointerMove({std::numeric_limits<float>::quiet_NaN(), 0});
    EXPECT_EQ(j.value(), Vec2(0));
}

TEST_F(Controls, JoystickTakesItsSizeFromTheBackgroundRect) {
    auto& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& stickObj = e.createObject("Stick", &canvas);
    auto& j = stickObj.addComponent<kits::FloatingJoystick>();
    auto& bg = engine::RectTransform::ensure(e.createObject("Background", &stickObj));
    bg.sizeDelta = {100, 100};
    j.background = &bg;
    j.backgroundWidth = 1000;  // ignored while the rect is there
    j.pointerDown({0, 0});
    // The rect's half width is 50, so 25 pixels give 0.5; the field's 1000 would give 0.05.
    j.pointerMove({25, 0});
    EXPECT_NEAR(j.value().x, 0.5f, 1e-5f);
    bg.sizeDelta = {0, 0};  // a collapsed ring falls back to the field
    // Now the field's half width of 500 counts: 250 / 500 = 0.5. There is no new pointerDown, so
    // the size can't be fixed when the touch begins.
    j.pointerMove({250, 0});
    EXPECT_NEAR(j.value().x, 0.5f, 1e-5f);
}

// The centre of an interface rectangle in screen pixels.
Vec2 centreOf(engine::RectTransform& r) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    auto c = r.worldCorners();
    return Vec2(c[0].x + c[2].x, c[0].y + c[2].y) * 0.5f;
}

TEST_F(Controls, JoystickRingSitsWhereTheFingerLandedAndTheKnobFollowsIt) {
    auto& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& stickObj = e.createObject("Stick", &canvas);
    auto& j = stickObj.addComponent<kits::FloatingJoystick>();
    auto& ring = engine::RectTransform::ensure(e.createObject("Background", &stickObj));
    ring.sizeDelta = {200, 200};
    ring.anchoredPosition = {-300, -100};
    // The knob is a child of the ring and moves along with it, so its place has to be checked
    // separately from the ring's.
    auto& knob = engine::RectTransform::ensure(e.createObject("Knob", &ring.object()));
    knob.sizeDelta = {90, 90};
    j.background = &ring;
    j.knob = &knob;
    // Taken before any touch, because each release below must bring both rects back to exactly
    // these places.
    const Vec2 ringRest = centreOf(ring), knobRest = centreOf(knob);

    struct Case { const char* what; Vec2 down, move, knobAt; };
    // The ring is 200 wide, so the knob can go 100 pixels from the landing point. The first move
    // is (40, 30), length 50, and the knob reaches the finger; the second is 300 to the right, and
    // the knob stops at 400 + 100 = 500.
    const Case cases[] = {
        {"inside the ring", {150, 220}, {190, 250}, {190, 250}},
        {"past its edge: held on the edge", {400, 300}, {700, 300}, {500, 300}},
        {"a second touch elsewhere", {60, 80}, {60, 80}, {60, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        j.pointerDown(c.down);
        EXPECT_NEAR(glm::distance(centreOf(ring), c.down), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(centreOf(knob), c.down), 0, 1e-3f);
        j.pointerMove(c.move);
        EXPECT_NEAR(glm::distance(centreOf(ring), c.down), 0, 1e-3f) << "the ring stays put while the finger moves";
        EXPECT_NEAR(glm::distance(centreOf(knob), c.knobAt), 0, 1e-3f);
        j.pointerUp();
        EXPECT_NEAR(glm::distance(centreOf(ring), ringRest), 0, 1e-3f) << "back where the scene put it";
        EXPECT_NEAR(glm::distance(centreOf(knob), knobRest), 0, 1e-3f);
    }
}

TEST_F(Controls, JoystickScriptValueHoldsAndIsShortened) {
    auto& j = e.createObject("Stick").addComponent<kits::FloatingJoystick>();
    j.setScriptValue({0, 3});
    // Frames without any touch must not clear a value set by script. Its length of 3 is cut to 1,
    // while (0.3, -0.4) below has length 0.5 and passes unchanged.
    for (int i = 0; i < 5; ++i) e.runFrame(0.02);
    EXPECT_EQ(j.value(), Vec2(0, 1));
    j.setScriptValue({0.3f, -0.4f});
    EXPECT_EQ(j.value(), Vec2(0.3f, -0.4f));
}

// A look turns by the swipe's length whatever the frame rate: the values are pixels × a fixed
// 1/60 s × sensitivity (scaled by each frame's duration, one swipe turned twice as far at 30 fps).
TEST_F(Controls, TouchPadValueIsLastFramesMovementTimesSensitivityWhateverTheFrameRate) {
    auto& p = e.createObject("Pad").addComponent<kits::TouchPad>();
    p.sensitivity = {2, 0.5f};
    e.runFrame(0.02);
    for (double dt : {1.0 / 60, 1.0 / 30, 0.05}) {
        SCOPED_TRACE(dt);
        p.pointerDown({100, 100});
        p.pointerMove({110, 100});
        // Both moves fall in one frame and add up: (10, 0) and (20, -20) make (30, -20). With the
        // sensitivity this gives x = 30 / 60 × 2 = 1 and y = -20 / 60 × 0.5, about -0.167, for
        // each of the three durations.
        p.pointerMove({130, 80});
        e.runFrame(dt);
        EXPECT_NEAR(p.value().x, 30 / 60.0f * 2, 1e-5f);
        EXPECT_NEAR(p.value().y, -20 / 60.0f * 0.5f, 1e-5f);
        e.runFrame(dt);
        EXPECT_EQ(p.value(), Vec2(0)) << "a finger that rests gives zero";
        p.pointerUp();
    }
    p.pointerMove({500, 500});
    e.runFrame(0.02);
    EXPECT_EQ(p.value(), Vec2(0)) << "not touched: zero";

    // Script movement needs no touch, and is scaled like a swipe: 10 / 60 × 2 is about 0.333.
    p.addScriptMovement({10, 20});
    e.runFrame(0.02);
    EXPECT_NEAR(p.value().x, 10 / 60.0f * 2, 1e-5f);
    EXPECT_NEAR(p.value().y, 20 / 60.0f * 0.5f, 1e-5f);
    e.runFrame(0.02);
    EXPECT_EQ(p.value(), Vec2(0)) << "script movement counts for one frame";
}

TEST_F(Controls, ButtonRunsItsBoundCalls) {
    auto& target = e.createObject("Target");
    auto& b = e.createObject("Button").addComponent<kits::ControlButton>();
    // Press and release set opposite states on the target, so each binding shows its own effect.
    b.onPress.calls.push_back({&target, "", "SetActive", engine::Arg{false}});
    b.onRelease.calls.push_back({&target, "", "SetActive", engine::Arg{true}});
    e.runFrame(0.02);
    b.press();
    EXPECT_TRUE(b.pressed());
    EXPECT_FALSE(target.activeSelf());
    b.release();
    EXPECT_FALSE(b.pressed());
    EXPECT_TRUE(target.activeSelf());
    // Both methods must also be found by name in the registered type, as calls bound by a string
    // need.
    ASSERT_NE(b.type().method("press"), nullptr);
    ASSERT_NE(b.type().method("release"), nullptr);
}

}  // namespace
