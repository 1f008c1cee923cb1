#pragma once
// A look pad: its values are the finger's movement since the previous frame, in screen pixels,
// times that frame's duration and the pad's per-axis sensitivity. Zero when not touched.
// It runs before the behaviours that read it, so a frame sees the movement that led up to it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace kits {

class TouchPad : public engine::Component {
public:
    static constexpr int kExecutionOrder = -1000;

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
