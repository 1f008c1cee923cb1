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

// What the controller does with touch-pad values: every pixel of finger movement in a frame
// of `frameSeconds` turns the view target by frameSeconds × sensitivity degrees (the touch-pad
// scales by the frame's duration, the controller by its look sensitivity). The target is then
// followed with a short smoothing, so the view seen lags what was asked.
struct LookResponse {
    float sensitivity = 1;  // degrees per pixel-second (the controller's effective sensitivity)
    bool invertX = false;
    bool invertY = false;
};

// Turning toward a wanted view by feedback on the view seen. Asking for the whole error every
// frame would stack up requests while the smoothing catches up and overshoot; a fixed share of
// it each frame, capped at a human turning rate, settles without swinging back.
class LookControl {
public:
    float settleSeconds = 0.09f;   // time constant of the approach
    float maxDegreesPerSecond = 540;

    // Finger movement (pixels) for the coming frame of `frameSeconds`.
    engine::Vec2 pixelsFor(ViewAngles now, ViewAngles want, float frameSeconds, const LookResponse& r) const;
};

}  // namespace game::bot
