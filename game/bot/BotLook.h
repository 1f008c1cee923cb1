#pragma once
// How the autonomous player turns its view: only through the touch-pad, by choosing how many
// pixels a finger moves in the coming frame. The view it sees is the camera's; where it wants to
// look is a point in the world.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game::bot {

// Degrees. Yaw turns about +y, 0 looking along +z and 90 along +x; pitch is the elevation,
// positive looking up.
struct ViewAngles {
    float yaw = 0;
    float pitch = 0;
};

// An angle brought into (-180, 180].
float wrapDegrees(float a);
// The view that looks from `from` at `to` (straight ahead when they meet).
ViewAngles anglesToward(engine::Vec3 from, engine::Vec3 to);
// The view of a camera, from its forward axis.
ViewAngles viewOf(const engine::Transform& camera);
// How far (degrees) a view is from another, the larger of the two axes.
float aimError(ViewAngles now, ViewAngles want);

// What the controller does with touch-pad values: every pixel of finger movement turns the view
// target by the pad's seconds a pixel × sensitivity degrees (the pad's fixed 1/60 s; a frame's
// duration when none is given), the controller scaling by its look sensitivity. The target is
// then followed with a short smoothing, so the view seen lags what was asked.
struct LookResponse {
    float sensitivity = 1;  // degrees per pixel-second (the controller's effective sensitivity)
    float padSecondsPerPixel = 0;  // the pad's fixed seconds a pixel; 0: the frame's duration
    bool invertX = false;
    bool invertY = false;
};

// Turning toward a wanted view by feedback on the view seen. The view lags what was asked (the
// controller smooths), so asking for the whole error seen every frame would stack requests up
// and swing past. The control keeps count of what it asked for and has not seen yet, and asks
// for a share of what is left beyond that, capped at a human turning rate. What never shows
// (a paused controller, hidden controls) is written off once the view has stood still a moment.
class LookControl {
public:
    float settleSeconds = 0.06f;   // time constant of the approach
    float maxDegreesPerSecond = 540;  // degrees per second, the fastest turn
    float forgetSeconds = 0.15f;   // a view still this long has nothing on the way

    // Finger movement (pixels) for the coming frame of `frameSeconds`.
    engine::Vec2 pixelsFor(ViewAngles now, ViewAngles want, float frameSeconds, const LookResponse& r);
    // Forgets what was asked, for a new start (a new level, a view moved by other means).
    void reset() {
        started_ = false;
        pending_ = asked_ = engine::Vec2(0);
        still_ = 0;
    }

private:
    bool started_ = false;
    ViewAngles last_;
    engine::Vec2 asked_{0};    // degrees asked for in the previous frame (yaw, pitch)
    engine::Vec2 pending_{0};  // degrees asked for and not yet seen
    float still_ = 0;          // seconds the view has not moved
};

}  // namespace game::bot
