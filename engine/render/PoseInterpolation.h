#pragma once
// Smooth drawing of bodies that move only in physics steps. After every step the positions
// of bodies that ask for interpolation are recorded; at draw time a body is shown between its
// last two step positions (interpolate, one step behind) or ahead of the latest one along
// its velocity (extrapolate), by how far the game clock has run past that step. Everything
// under the body is drawn with the same offset, so the camera on the player follows the
// drawn pose instead of stepping at 50 Hz.
//
// Only the position is smoothed: the look turns the player's rotation every frame, and
// smoothing that would make the view lag the hand.
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Engine;
class SceneObject;
class RigidBody;

class PoseInterpolation : public System {
public:
    static constexpr float kTeleportDistance = 2.0f;  // metres in one step: a jump, drawn at once

    explicit PoseInterpolation(Engine& engine) : engine_(engine) {}

    void afterPhysicsStep() override;
    void sceneUnloading() override { bodies_.clear(); }

    // Where the object is drawn minus where it is: zero for objects not under a smoothed body.
    Vec3 drawOffset(const SceneObject& object) const;

private:
    struct Track {
        Vec3 previous{0}, current{0}, velocity{0};
        int mode = 0;
        bool seen = false;
    };
    Engine& engine_;
    std::unordered_map<const SceneObject*, Track> bodies_;
};

PoseInterpolation& ensurePoseInterpolation(Engine& engine);

}  // namespace engine
