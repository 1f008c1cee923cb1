// Walking a path with the joystick, and foreseeing where a patrolling walker will be.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/BotRoute.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::bot::Route;

TEST(BotRoute, TheStickPointsTheWayInTheBodysFrame) {
    struct Case {
        const char* what;
        float yaw;
        Vec3 target;
        Vec2 stick;
    } cases[] = {
        {"facing the target", 0, {0, 0, 5}, {0, 1}},
        {"target on the right", 0, {5, 0, 0}, {1, 0}},
        {"turned to +x, target along +z is on the left", 90, {0, 0, 5}, {-1, 0}},
        {"target behind", 180, {0, 0, 5}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 s = game::bot::stickToward(Vec3(0), c.target, c.yaw, 0);
        EXPECT_NEAR(s.x, c.stick.x, 1e-4f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-4f);
    }
    // Slowing down near the end, never below a fifth, and nothing when standing on it.
    EXPECT_NEAR(glm::length(game::bot::stickToward(Vec3(0), {0, 0, 0.4f}, 0, 0.8f)), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(game::bot::stickToward(Vec3(0), {0, 0, 0.01f}, 0, 0.8f)), 0.2f, 1e-4f);
    EXPECT_EQ(game::bot::stickToward(Vec3(1), Vec3(1), 0, 0.8f), Vec2(0));
}

TEST(BotRoute, CornersArePassedInOrderAndPointsLieAlongTheWalk) {
    Route r({{0, 0, 0}, {0, 0, 4}, {3, 0, 4}});
    EXPECT_FLOAT_EQ(r.length(), 7);
    EXPECT_EQ(r.pointAt(-1), Vec3(0));
    EXPECT_EQ(r.pointAt(5), Vec3(1, 0, 4));
    EXPECT_EQ(r.pointAt(100), Vec3(3, 0, 4));

    EXPECT_EQ(r.steerPoint({0, 0, 1}, 0.5f), Vec3(0, 0, 4));
    EXPECT_EQ(r.steerPoint({0, 0, 3.7f}, 0.5f), Vec3(3, 0, 4)) << "close to the corner: on to the next";
    EXPECT_EQ(r.steerPoint({0, 0, 1}, 0.5f), Vec3(3, 0, 4)) << "a passed corner stays passed";
    EXPECT_EQ(r.steerPoint({3, 0, 4}, 0.5f), Vec3(3, 0, 4)) << "the end is never passed";
    EXPECT_TRUE(Route({{1, 0, 1}}).empty());
}

// Paths on an open floor: straight lines.
std::vector<Vec3> straight(Vec3 a, Vec3 b) { return {a, b}; }

TEST(BotForecast, APatrolTakesTheNextPointOnceWithinReachAndLoops) {
    const std::vector<Vec3> points{{20, 0, 0}, {20, 0, 20}, {0, 0, 0}};
    auto f = game::bot::forecastPatrol({0, 0, 0}, points, 0, 4, 5, 30, 0.25f, straight);
    // 4 m/s toward (20, 0, 0); after 3 s at x = 12, still heading there.
    EXPECT_NEAR(f.position(3).x, 12, 1e-3f);
    EXPECT_NEAR(f.position(3).z, 0, 1e-3f);
    // Within 5 m of it (x > 15) it turns for the second point before reaching the first.
    Vec3 p = f.position(6);
    EXPECT_LT(p.x, 20);
    EXPECT_GT(p.z, 1);
    // Round the list: after the last point the first comes again.
    bool backAtFirst = false;
    for (float t = 15; t <= 30; t += 0.25f) backAtFirst |= glm::length(f.position(t) - points[0]) < 6;
    EXPECT_TRUE(backAtFirst);
    // Beyond the horizon it stays at its last foreseen place.
    EXPECT_EQ(f.position(1000), f.at.back());
}

TEST(BotForecast, OddIndicesAndEmptyPatrolsStandStill) {
    auto none = game::bot::forecastPatrol({1, 0, 1}, {}, 0, 4, 5, 2, 0.25f, straight);
    EXPECT_EQ(none.position(2), Vec3(1, 0, 1));
    auto wrapped = game::bot::forecastPatrol({0, 0, 0}, {{10, 0, 0}, {0, 0, 10}}, -1, 4, 1, 1, 0.25f, straight);
    EXPECT_GT(wrapped.position(1).z, 3) << "index -1 is the last point";
    auto noPath = game::bot::forecastPatrol({0, 0, 0}, {{10, 0, 0}}, 0, 4, 1, 1, 0.25f, {});
    EXPECT_NEAR(noPath.position(1).x, 4, 1e-3f) << "without paths it heads straight for the point";
}

TEST(BotForecast, ClosestApproachCoversTheWalkAndTheWaitAfter) {
    // The walker stands at (10, 0, 0); the player walks from the origin to (0, 0, 20).
    auto still = game::bot::standing({10, 0, 0});
    Route away({{0, 0, 0}, {0, 0, 20}});
    EXPECT_NEAR(game::bot::closestApproach(away, 2, 0, still), 10, 1e-3f);
    Route toward({{0, 0, 0}, {8, 0, 0}});
    EXPECT_NEAR(game::bot::closestApproach(toward, 2, 0, still), 2, 1e-3f);
    // Only the first second counts: the player is still 8 m away then.
    EXPECT_NEAR(game::bot::closestApproach(toward, 2, 0, still, 0, 1), 8, 1e-3f);

    // A walker coming along z meets a player who waits at the end of a short walk.
    auto coming = game::bot::forecastPatrol({0, 0, 30}, {{0, 0, -30}}, 0, 5, 1, 20, 0.25f, straight);
    Route shortWalk({{0, 0, 0}, {0, 0, 2}});
    EXPECT_GT(game::bot::closestApproach(shortWalk, 2, 0, coming), 20);
    EXPECT_LT(game::bot::closestApproach(shortWalk, 2, 10, coming), 1.0f);
    // Waiting first and then walking away counts the wait at the start.
    EXPECT_LT(game::bot::closestApproach(away, 2, 0, coming, 6), 1.0f);
}

}  // namespace
