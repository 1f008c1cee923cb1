#pragma once
// A joystick that appears where the finger lands: its value is the finger's displacement from
// the touch-down point, in units of half the background's width, never longer than 1. The
// drawn ring jumps to the touch-down point and the knob follows the finger (held at the ring's
// edge); when the finger lifts both go back to where the scene put them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine { class RectTransform; }

namespace kits {

class FloatingJoystick : public engine::Component {
public:
    // Screen pixels. Used when `background` is not set (or has no width).
    float backgroundWidth = 200;
    // The drawn ring; its width, once set, is the one that counts.
    engine::Ref<engine::RectTransform> background;
    // The drawn knob, inside the ring; optional.
    engine::Ref<engine::RectTransform> knob;

    // Current value: x right, y up, length at most 1; zero while nobody touches it.
    engine::Vec2 value() const { return value_; }
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    bool touched() const { return touching_; }

    // Pointer side, in screen pixels.
    void pointerDown(engine::Vec2 pos);
    void pointerMove(engine::Vec2 pos);
    void pointerUp();

    // A value chosen by code (scripts, the autonomous player); it holds until the next call
    // or the next touch. Longer than 1 is shortened to 1.
    void setScriptValue(engine::Vec2 v);

    // Half the background's width in screen pixels; at least a pixel so a zero-size ring
    // cannot divide by zero.
    float radius() const;

    static void describe(engine::TypeInfo<FloatingJoystick>& t);

private:
    void placeRing(engine::Vec2 pos);
    void placeKnob();
    void restore();

    engine::Vec2 origin_{0};
    engine::Vec2 ringRest_{0};  // the ring's anchored position in the scene, canvas units
    engine::Vec2 knobRest_{0};
    bool ringMoved_ = false;
    engine::Vec2 value_{0};
    bool touching_ = false;
};

}  // namespace kits
