#pragma once
// A look pad: its values are the finger's movement since the previous frame, in screen pixels,
// times the pad's per-axis sensitivity and a fixed 1/60 s. A look turns by the swipe's length
// whatever the frame rate (scaled by each frame's own duration, the same swipe turned twice as
// far at 30 fps as at 60). Zero when not touched.
// It also feeds the look axes "Mouse X" and "Mouse Y" (which the flashlight's sway reads):
// the finger's speed in pixels per 1/60 s, a tenth of a unit a pixel, times the sensitivity.
// It runs before the behaviours that read it, so a frame sees the movement that led up to it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace kits {

class TouchPad : public engine::Component {
public:
    static constexpr int kExecutionOrder = -1000;
    static constexpr float kSecondsPerPixel = 1.0f / 60;  // of a look value, at sensitivity 1
    static constexpr float kAxisPerPixel = 0.1f;           // "Mouse X"/"Mouse Y" per pixel per 1/60 s

    engine::Vec2 sensitivity{1, 1};

    // This frame's values (see above).
    engine::Vec2 value() const { return value_; }
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    bool touched() const { return touching_; }

    // Pointer side, in screen pixels.
    void pointerDown(engine::Vec2 pos);
    void pointerMove(engine::Vec2 pos);
    void pointerUp();
    // Movement in pixels that counts for the next frame, as if a finger had made it.
    void addScriptMovement(engine::Vec2 pixels);

    void onDisable() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<TouchPad>& t);

private:
    engine::Vec2 last_{0};
    engine::Vec2 pending_{0};  // pixels moved since the previous frame
    engine::Vec2 value_{0};
    bool touching_ = false;
};

}  // namespace kits
