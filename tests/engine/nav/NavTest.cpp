// Baking, the cache, and agents walking: around walls, after their driver stops, when stopped,
// off the mesh and toward places they cannot reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

using engine::Vec3;

// Sets its agent's destination every frame while enabled, as a patrol behaviour does.
struct Driver : engine::Component {
    Vec3 target{0};
    static void describe(engine::TypeInfo<Driver>&) {}
    // The object must already hold a NavAgent. The result of setDestination is ignored, so a
    // refused target is simply tried again in the next frame.
    void onFrame() override { object().getComponent<engine::NavAgent>()->setDestination(target); }
};

class NavTest : public ::testing::Test {
protected:
    NavTest() { make(); }
    // Starts over with a new engine, as a restarted program would. The old engine goes first
    // because it was built on the registry replaced next. Objects, agents and nav pointers
    // obtained before the call must not be used after it.
    void make(std::string cacheDir = {}) {
        eng.reset();
        types = std::make_unique<engine::TypeRegistry>();
        engine::registerCoreTypes(*types);
        engine::registerPhysicsTypes(*types);
        engine::registerNavTypes(*types);
        types->add<Driver>("Driver");
        eng = std::make_unique<engine::Engine>(*types);
        nav = &engine::addNavSystem(*eng, std::move(cacheDir));
    }
    // The position is the box's centre and the size its full extent: a floor 1 high at y = -0.5
    // has its top at 0.
    void box(const std::string& name, Vec3 pos, Vec3 size) {
        auto& o = eng->createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<engine::BoxCollider>().size = size;
    }
    // A 20 × 20 floor (top at y = 0) with a wall across it at z = 0 from x = -6 to 6.
    void level() {
        box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        box("Wall", {0, 1, 0}, {12, 2, 0.5f});
    }
    engine::NavAgent& agent(Vec3 at) {
        auto& o = eng->createObject("Agent");
        o.transform().setPosition(at);
        auto& a = o.addComponent<engine::NavAgent>();
        // At these values full speed is reached in 0.2 s, so the times below are nearly distance
        // divided by 4.
        a.speed = 4;
        a.acceleration = 20;
        a.angularSpeed = 360;
        return a;
    }
    // Frames of 1/60 s; calls watch after each.
    template <class Fn>
    void run(double seconds, Fn watch) {
        // Whole frames only: 0.5 s is 30 frames, and a remainder is dropped.
        for (int i = 0; i < int(seconds * 60); ++i) {
            eng->runFrame(1.0 / 60);
            watch();
        }
    }
    void run(double seconds) { run(seconds, [] {}); }
    Vec3 pos(engine::NavAgent& a) { return a.object().transform().position(); }

    // Declared before the engine so that it is destroyed after it; the engine is built on a
    // reference to this registry.
    std::unique_ptr<engine::TypeRegistry> types;
    std::unique_ptr<engine::Engine> eng;
    engine::NavSystem* nav = nullptr;
};

TEST_F(NavTest, AgentWalksAroundAWallToItsDestination) {
    level();
    auto& a = agent({0, 0, -5});
    // No test code calls bake() here: these first 6 frames have to produce the mesh, and a
    // destination is set only once it exists.
    run(0.1);
    ASSERT_TRUE(nav->hasMesh());
    ASSERT_TRUE(a.setDestination({0, 0, 5}));
    float widest = 0;
    bool crossedWall = false;
    run(10, [&] {
        Vec3 p = pos(a);
        // Start and goal both have x = 0, so a large sideways distance can only come from the
        // detour.
        widest = std::max(widest, std::fabs(p.x));
        crossedWall |= std::fabs(p.z) < 0.25f && std::fabs(p.x) < 6;
    });
    EXPECT_LT(glm::length(pos(a) - Vec3(0, 0, 5)), 0.3f);
    EXPECT_GT(widest, 6.0f) << "went around the end of the wall";
    EXPECT_FALSE(crossedWall);
    EXPECT_LT(a.remainingDistance(), 0.3f);
}

TEST_F(NavTest, AgentKeepsItsLastDestinationWhenTheDriverStops) {
    level();
    auto& a = agent({-3, 0, -5});
    auto& driver = a.object().addComponent<Driver>();
    driver.target = {3, 0, 5};
    run(0.5);
    EXPECT_TRUE(a.hasPath());
    // After half a second at no more than 4 m/s the agent has gone 2 m at most, so nearly the
    // whole walk happens without the driver.
    driver.setEnabled(false);
    run(10);
    EXPECT_LT(glm::length(pos(a) - Vec3(3, 0, 5)), 0.3f);
}

TEST_F(NavTest, StoppedAgentStandsStillAndResumesItsDestination) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& a = agent({-8, 0, 0});
    run(0.1);
    a.setDestination({8, 0, 0});
    run(1);
    ASSERT_GT(glm::length(a.velocity()), 3.5f);
    // At once: braking at its acceleration it would glide on 0.4 m (more for a slower brake).
    a.isStopped = true;
    // Read before another frame runs, so any glide after the stop counts as movement.
    Vec3 held = pos(a);
    run(1);
    EXPECT_LT(glm::length(pos(a) - held), 0.01f);
    EXPECT_EQ(a.velocity(), Vec3(0));
    EXPECT_EQ(a.destination(), Vec3(8, 0, 0));
    a.isStopped = false;
    run(6);
    EXPECT_LT(glm::length(pos(a) - Vec3(8, 0, 0)), 0.3f);
    // It turned toward its motion, +x.
    EXPECT_GT(a.object().transform().forward().x, 0.95f);
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& a = agent({-8, 0, 0});
    a.stoppingDistance = 2;
    run(0.1);
    a.setDestination({8, 0, 0});
    // The 16 m take about 4 s; after 8 s the agent has long settled, and the gap measured is where
    // it rests, not a moment of the walk.
    run(8);
    float left = glm::length(pos(a) - Vec3(8, 0, 0));
    EXPECT_LT(left, 2.3f);
    EXPECT_GT(left, 1.0f);
}

TEST_F(NavTest, ProblemsAreLoggedOnceAndNothingBreaks) {
    engine::LogCapture log(eng->log());
    level();
    box("Island", {0, 5, 7}, {4, 0.5f, 4});  // a platform no one can walk onto
    auto& lost = agent({60, 0, 60});
    auto& walker = agent({0, 0, -5});
    run(0.1);
    EXPECT_FALSE(lost.isOnNavMesh());
    // Asks again in each of 30 frames, as a driver would; the refusal must be returned every time
    // but logged once.
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(walker.setDestination({50, 0, 50}));
        eng->runFrame(1.0 / 60);
    }
    EXPECT_EQ(log.count("agent is not on the navigation mesh"), 1);
    // This shorter text also matches the lost agent's message counted above, hence 2.
    EXPECT_EQ(log.count("is not on the navigation mesh"), 2);  // the lost agent, and the bad destination once
    // The platform's top is at 5 + 0.25 = 5.25. The point lies on the mesh, so the destination is
    // accepted, and only the search for a path shows that it cannot be reached.
    ASSERT_TRUE(walker.setDestination({0, 5.25f, 7}));
    run(8);
    EXPECT_EQ(log.count("destination cannot be reached"), 1);
    // The walk began at z = -5 and the wall's far face is at 0.25, so this z means the agent went
    // round the wall.
    EXPECT_GT(pos(walker).z, 0.5f) << "walked toward it as far as the floor goes";
}

TEST_F(NavTest, TheSameSceneIsBakedOnce) {
    level();
    ASSERT_TRUE(nav->bake());
    ASSERT_TRUE(nav->bake());
    EXPECT_EQ(nav->bakesDone(), 1);
    EXPECT_EQ(nav->cacheHits(), 1);
    // Only the wall's position changes, which must be enough to miss the cached mesh.
    eng->find("Wall")->transform().setPosition({0, 1, 3});
    ASSERT_TRUE(nav->bake());
    EXPECT_EQ(nav->bakesDone(), 2) << "other geometry, another mesh";
}

TEST_F(NavTest, MeshesSurviveInTheCacheFolderAndBadFilesAreRebaked) {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("grimby-nav-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    make(dir.string());
    level();
    ASSERT_TRUE(nav->bake());
    EXPECT_EQ(nav->bakesDone(), 1);

    make(dir.string());  // a new process, as far as the cache knows
    level();
    ASSERT_TRUE(nav->bake());
    // The counters began again with the new engine, so no bake and one hit mean the mesh came from
    // the folder.
    EXPECT_EQ(nav->bakesDone(), 0);
    EXPECT_EQ(nav->cacheHits(), 1);
    auto path = nav->findPath({0, 0, -5}, {0, 0, 5});
    // The wall blocks the straight line, so there must be at least one corner between start and
    // end.
    EXPECT_GE(path.size(), 3u);

    // Each stream is a temporary, closed at the end of its statement, so the 4 bytes are on disk
    // before the next bake reads them.
    for (auto& f : std::filesystem::directory_iterator(dir)) std::ofstream(f.path(), std::ios::trunc) << "junk";
    make(dir.string());
    // Comes after make(), since the log belongs to the engine that call creates, and before the
    // bake whose message it must catch.
    engine::LogCapture log(eng->log());
    level();
    ASSERT_TRUE(nav->bake());
    EXPECT_EQ(nav->bakesDone(), 1);
    EXPECT_EQ(log.count("refused (cut short: 4 bytes); removed, baking again"), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(NavTest, NoGeometryMeansNoMeshAndALoggedError) {
    engine::LogCapture log(eng->log());
    auto& a = agent({0, 0, 0});
    run(0.2);
    EXPECT_FALSE(nav->hasMesh());
    EXPECT_FALSE(a.isOnNavMesh());
    // Twelve frames pass without geometry, yet the error appears once.
    EXPECT_EQ(log.count("no static colliders"), 1);
}

}  // namespace
