/*
 * Turns a mesh path into joystick input and estimates how near a walk brings the player to the
 * patroller. A route stores its corners and their total length in three dimensions; steering then
 * picks a corner for the stick, judged on the floor plane. Separately, a patrol is sampled at even
 * time steps by walking one route per patrol leg, and the closest approach compares those samples
 * with the player's own position along a route.
 */
#include "game/bot/BotRoute.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

using engine::Vec2;
using engine::Vec3;

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Route::Route(std::vector<Vec3> corners) : corners_(std::move(corners)) {
    for (size_t i = 1; i < corners_.size(); ++i) length_ += glm::length(corners_[i] - corners_[i - 1]);
}

// Spends the distance leg by leg. With legs of 3 and 4 metres, 5 leaves 2 for the second leg, half
// way along it. Zero-length legs are skipped, so nothing divides by zero.
Vec3 Route::pointAt(float metres) const {
    if (corners_.empty()) return Vec3(0);
    if (metres <= 0) return corners_.front();
    for (size_t i = 1; i < corners_.size(); ++i) {
        float leg = glm::length(corners_[i] - corners_[i - 1]);
        if (metres <= leg && leg > 0) return corners_[i - 1] + (corners_[i] - corners_[i - 1]) * (metres / leg);
        metres -= leg;
    }
    return corners_.back();
}

// Progress is kept in next_ and only moves forward, so a passed corner is not headed for again.
// The last corner never counts as passed.
Vec3 Route::steerPoint(Vec3 pos, float passRadius) {
    if (corners_.empty()) return pos;
    while (next_ + 1 < corners_.size() && flatDistance(pos, corners_[next_]) < passRadius) ++next_;
    // A one-corner route starts with next_ at 1, past its end; the clamp brings it back.
    return corners_[std::min(next_, corners_.size() - 1)];
}

Vec2 stickToward(Vec3 pos, Vec3 target, float bodyYaw, float slowWithin) {
    Vec2 d(target.x - pos.x, target.z - pos.z);
    float len = glm::length(d);
    if (len < 1e-4f) return Vec2(0);
    const float a = bodyYaw * engine::kDegToRad;
    // At yaw 90 forward is +x and right is -z.
    const Vec2 forward(std::sin(a), std::cos(a)), right(std::cos(a), -std::sin(a));
    Vec2 stick(glm::dot(d, right), glm::dot(d, forward));
    stick /= len;
    // With slowWithin 1, half a metre away gives half stick; the floor of 0.2 keeps the body from
    // creeping ever slower.
    if (slowWithin > 0 && len < slowWithin) stick *= std::max(len / slowWithin, 0.2f);
    return stick;
}

Vec3 Forecast::position(float seconds) const {
    if (at.empty()) return Vec3(0);
    if (!(seconds > 0)) return at.front();
    float f = seconds / step;
    size_t i = size_t(f);
    if (i + 1 >= at.size()) return at.back();
    // With a step of 0.25, 0.6 seconds falls 0.4 of the way from sample 2 to sample 3.
    float u = f - float(i);
    return at[i] + (at[i + 1] - at[i]) * u;
}

Forecast forecastPatrol(Vec3 start, const std::vector<Vec3>& points, int index, float speed, float reach,
                        float horizon, float step, const PathFinder& path) {
    Forecast f;
    f.step = step;
    // Both ends are sampled: a horizon of 1 second at 0.25 gives 5 samples.
    const int samples = int(horizon / step) + 1;
    f.at.reserve(size_t(samples));
    Vec3 pos = start;
    f.at.push_back(pos);
    if (points.empty() || !(speed > 0)) {
        f.at.assign(size_t(samples), pos);
        return f;
    }
    // Wraps negative indices too: -1 of 3 points becomes 2.
    int idx = ((index % int(points.size())) + int(points.size())) % int(points.size());
    Route leg;
    bool planned = false;
    float along = 0;
    while (int(f.at.size()) < samples) {
        // Reaching is judged at each sample, as the walker judges it each frame.
        if (glm::length(points[size_t(idx)] - pos) < reach) {
            idx = (idx + 1) % int(points.size());
            planned = false;
        }
        if (!planned) {
            auto corners = path ? path(pos, points[size_t(idx)]) : std::vector<Vec3>{};
            // Without a usable path the leg is a straight line, so the forecast still advances.
            if (corners.size() < 2) corners = {pos, points[size_t(idx)]};
            leg = Route(std::move(corners));
            along = 0;
            planned = true;
        }
        along += speed * step;
        pos = leg.pointAt(along);
        // A walker stuck at the end of an unreachable leg stays there.
        f.at.push_back(pos);
    }
    return f;
}

Forecast standing(Vec3 where, float step) {
    Forecast f;
    f.step = step;
    f.at.push_back(where);
    return f;
}

float closestApproach(const Route& route, float speed, float hold, const Forecast& enemy, float startDelay,
                      float horizon) {
    if (enemy.at.empty()) return 1e9f;
    const float walk = speed > 0 ? route.length() / speed : 0;
    const float total = std::min(startDelay + walk + hold, horizon);
    float best = 1e9f;
    for (float t = 0;; t += enemy.step) {
        // The last sample is clamped to the total, so the final moment is measured even when it
        // falls between steps.
        float tt = std::min(t, total);
        float s = std::clamp((tt - startDelay) * speed, 0.0f, route.length());
        Vec3 me = route.corners().empty() ? Vec3(0) : route.pointAt(s);
        best = std::min(best, flatDistance(me, enemy.position(tt)));
        if (t >= total) break;
    }
    return best;
}

}  // namespace game::bot
