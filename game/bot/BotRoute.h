#pragma once
// Walking for the autonomous player: following the corner points of a mesh path with the
// joystick, and foreseeing where the patrolling enemy will be.
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace game::bot {

// Metres on the floor plane: heights differ between the feet, the eye and the mesh.
float flatDistance(engine::Vec3 a, engine::Vec3 b);

// A walk along corner points, start first.
class Route {
public:
    Route() = default;
    explicit Route(std::vector<engine::Vec3> corners);

    bool empty() const { return corners_.size() < 2; }
    float length() const { return length_; }
    const std::vector<engine::Vec3>& corners() const { return corners_; }
    engine::Vec3 end() const { return corners_.empty() ? engine::Vec3(0) : corners_.back(); }
    // The point `metres` along the walk (the ends beyond it).
    engine::Vec3 pointAt(float metres) const;
    // The corner to head for from `pos`: corners closer than `passRadius` count as passed.
    engine::Vec3 steerPoint(engine::Vec3 pos, float passRadius);
    size_t nextCorner() const { return next_; }

private:
    std::vector<engine::Vec3> corners_;
    float length_ = 0;  // metres
    size_t next_ = 1;
};

// The joystick value (x right, y forward, length at most 1) that walks a body whose forward
// axis has yaw `bodyYaw` (degrees) from `pos` toward `target`; it slows within `slowWithin`
// metres of the target so the body stops on it.
engine::Vec2 stickToward(engine::Vec3 pos, engine::Vec3 target, float bodyYaw, float slowWithin);

// Corner points of a mesh path between two points; empty when there is none.
using PathFinder = std::function<std::vector<engine::Vec3>(engine::Vec3, engine::Vec3)>;

// Where a patrolling walker will be: it heads for points[index] along mesh paths at `speed`,
// and takes the next point (round the list) once it is within `reach` of the current one.
struct Forecast {
    float step = 0.25f;               // seconds between samples
    std::vector<engine::Vec3> at;     // at[i]: position after i × step seconds
    engine::Vec3 position(float seconds) const;
};
Forecast forecastPatrol(engine::Vec3 start, const std::vector<engine::Vec3>& points, int index, float speed,
                        float reach, float horizon, float step, const PathFinder& path);
// A walker that stands where it is.
Forecast standing(engine::Vec3 where, float step = 0.25f);

// The closest the player comes to the forecast walker (flat metres) while walking `route` at
// `speed` from `startDelay` seconds on and then standing at its end for `hold` seconds. The
// player stands at the route's start until startDelay. Only the first `horizon` seconds count.
float closestApproach(const Route& route, float speed, float hold, const Forecast& enemy, float startDelay = 0,
                      float horizon = 1e9f);

}  // namespace game::bot
