// A level of 100 static boxes with one rigid capsule walking through it: the cost of a physics
// step (world step and notifications) and of the ray casts the game makes each frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace {

// The engine, its physics system and the walking body, already settled when a benchmark gets them.
// phys and body are plain pointers that Level never deletes; they serve to drive the step
// directly, without running whole frames.
struct Level {
    engine::TypeRegistry types;
    std::unique_ptr<engine::Engine> eng;
    engine::PhysicsSystem* phys = nullptr;
    engine::RigidBody* body = nullptr;

    Level() {
        engine::registerCoreTypes(types);
        engine::registerPhysicsTypes(types);
        eng = std::make_unique<engine::Engine>(types);
        phys = &engine::addPhysicsSystem(*eng);
        auto& floor = eng->createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<engine::BoxCollider>().size = {60, 1, 60};
        // 99 more: a grid of pillars and crates.
        for (int i = 0; i < 99; ++i) {
            auto& o = eng->createObject("Box" + std::to_string(i));
            // Ten to a row, 5 apart, centred on the origin: i = 98 gives x = 17.5, z = 22.5, so
            // the last row has nine. Boxes 1.5 wide leave lanes of 3.5, and the player starts in
            // the middle of one.
            float x = float(i % 10) * 5 - 22.5f, z = float(i / 10) * 5 - 22.5f;
            o.transform().setPosition({x, 1, z});
            o.addComponent<engine::BoxCollider>().size = {1.5f, 2, 1.5f};
        }
        auto& player = eng->createObject("Player");
        player.transform().setPosition({-20, 1, -20});
        auto& cap = player.addComponent<engine::CapsuleCollider>();
        cap.radius = 0.5f;
        cap.height = 2;
        body = &player.addComponent<engine::RigidBody>();
        // Keeps contacts from tipping the capsule over while its velocity is being set from
        // outside.
        body->constraints = engine::kFreezeRotation;
        body->collisionDetection = engine::CollisionDetection::Continuous;
        for (int i = 0; i < 20; ++i) eng->runFrame(engine::Clock::kPhysicsStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    int n = 0;
    for (auto _ : state) {
        // Walk a square so the capsule keeps meeting new boxes.
        float t = float(n++ % 2000) / 2000.0f;
        // Each side of the square lasts 500 steps: n = 700 gives t = 0.35, which is the +z side.
        engine::Vec3 dir = t < 0.25f ? engine::Vec3(1, 0, 0) : t < 0.5f ? engine::Vec3(0, 0, 1)
                         : t < 0.75f ? engine::Vec3(-1, 0, 0) : engine::Vec3(0, 0, -1);
        // The vertical speed is carried over, so steering does not cancel what gravity and
        // contacts did to it.
        level.body->setVelocity(dir * 4.0f + engine::Vec3(0, level.body->velocity().y, 0));
        level.phys->physicsStep(engine::PhysicsSystem::kStep);
        level.phys->afterPhysicsStep();
    }
}
BENCHMARK(BM_PhysicsStep)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Raycast(benchmark::State& state) {
    Level level;
    const float length = float(state.range(0));
    int n = 0;
    int hits = 0;
    for (auto _ : state) {
        float a = float(n++ % 360) * engine::kDegToRad;
        // The bearing turns one degree per cast. The ray sinks 0.05 per unit along the ground, so
        // from 1.5 up it would need 30 units to reach the floor; even the 25-unit casts stay above
        // it, at heights the boxes cover.
        auto hit = level.phys->raycast({-21, 1.5f, -21}, {std::cos(a), -0.05f, std::sin(a)}, length);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // The share of casts that hit something, from 0 to 1, which gives the timing its context.
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(5)->Arg(25)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
