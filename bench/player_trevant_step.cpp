// One physics step of the first-person controller walking on a floor, head bob and footsteps
// included. Only the controller's own step is timed, not the physics world's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/Trevant.h"
#include "kits/controls/ControlsTypes.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace {

// The controller with a stopwatch around its physics step.
struct TimedTrevant : game::Trevant {
    // Seconds summed over the steps since the last reset, shared by all instances; the benchmark
    // zeroes it before each timed frame.
    static inline double spent = 0;
    void onPhysicsStep() override {
        auto t0 = std::chrono::steady_clock::now();
        // The qualified name calls the base version directly; a plain call would recurse into this
        // override.
        Trevant::onPhysicsStep();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    static void describe(engine::TypeInfo<TimedTrevant>&) {}  // set up in code only
};

void BM_TrevantPhysicsStep(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::registerPhysicsTypes(types);
    engine::registerUiTypes(types);
    engine::registerAudioTypes(types);
    kits::registerControlsTypes(types);
    game::registerPlayerTypes(types);
    types.add<TimedTrevant>("TimedTrevant");
    engine::Engine e(types);
    engine::addPhysicsSystem(e);
    engine::addUiSystems(e);
    engine::addAudioSystems(e);

    auto& floor = e.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    // Wide enough for the whole run: 20000 frames of 0.02 s are 400 s, and the nearest edge is
    // 2500 away, so a walker below about 6.2 units per second never reaches it.
    floor.addComponent<engine::BoxCollider>().size = {5000, 1, 5000};
    auto& stick = e.createObject("Joystick").addComponent<kits::FloatingJoystick>();
    auto& pad = e.createObject("TouchPad").addComponent<kits::TouchPad>();
    auto& player = e.createObject("Player");
    player.transform().setPosition({0, 1, 0});
    player.addComponent<engine::RigidBody>();
    player.addComponent<engine::CapsuleCollider>();
    auto& t = player.addComponent<TimedTrevant>();
    auto& head = e.createObject("Head", &player);
    auto& cam = e.createObject("Camera", &head).addComponent<engine::Camera>();
    // The controller gets its input, camera and head before the first frame runs.
    t.joyStick = &stick;
    t.touchPad = &pad;
    t.playerCamera = &cam;
    t.head = &head;
    // Silent clips made in code let the footstep path run without loading sound files.
    t.footStepSounds = {engine::AudioClip::silence("a", 0.05), engine::AudioClip::silence("b", 0.05)};
    // The player first stands for 0.6 s, then walks for 0.6 s with the stick held, so landing and
    // setting off are over before timing begins. The stick is not touched again.
    for (int i = 0; i < 30; ++i) e.runFrame(0.02);
    stick.setScriptValue({0.3f, 1});
    for (int i = 0; i < 30; ++i) e.runFrame(0.02);

    for (auto _ : state) {
        // Without this reset each iteration would also report the time of all earlier ones.
        TimedTrevant::spent = 0;
        e.runFrame(0.02);  // exactly one physics step
        state.SetIterationTime(TimedTrevant::spent);
    }
    // Taken from the body after the last frame; a value near zero would mean that the timed steps
    // did not end in walking.
    state.counters["speed"] = glm::length(player.getComponent<engine::RigidBody>()->velocity());
}
// Manual time makes the reported figure the controller's share instead of the whole frame. The
// fixed iteration count also bounds the distance walked, on which the floor's size depends.
BENCHMARK(BM_TrevantPhysicsStep)->UseManualTime()->Iterations(20000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
