// 1,000 animated objects advanced one frame by the animation system.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"

namespace {

// Times the animation system alone: a thousand objects, each with a child and a looping two-track
// state, are built and started outside the timed loop, which then calls only the system's own
// frame. The engine must run one frame before playback starts and the system is measured.
void BM_Advance1000Animators(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::registerUiTypes(types);
    engine::registerAnimTypes(types);
    engine::Engine e(types);
    engine::addAnimSystems(e);
    engine::AnimState s;
    s.name = "DoorHingeAnimation";
    s.length = 2;
    s.loop = true;
    engine::AnimTrack rot;
    rot.path = "Hinge";
    rot.property = engine::AnimProperty::LocalEulerAngles;
    // Each key is a time and a value: the turn goes from 0 to 90 at one second and back to 0 at
    // two, so the loop closes without a jump.
    rot.keys = {{0, {0, 0, 0, 0}}, {1, {0, 90, 0, 0}}, {2, {0, 0, 0, 0}}};
    engine::AnimTrack pos;
    pos.property = engine::AnimProperty::LocalPosition;
    pos.keys = {{0, {0, 0, 0, 0}}, {0.5f, {0, 1, 0, 0}}, {1.5f, {0, -1, 0, 0}}, {2, {0, 0, 0, 0}}};
    s.tracks = {rot, pos};
    for (int i = 0; i < 1000; ++i) {
        auto& o = e.createObject("Door" + std::to_string(i));
        // The child's name must equal the rotation track's path.
        e.createObject("Hinge", &o);
        auto& a = o.addComponent<engine::Animator>();
        a.states = {s};
    }
    e.runFrame(1.0 / 60);  // creation steps: the animators join the system
    for (auto* a : e.findAll<engine::Animator>()) a->play("DoorHingeAnimation");
    auto& sys = e.system<engine::AnimSystem>();
    // Without this check, animators missing from the system would make the benchmark look faster
    // than it is.
    if (sys.count() != 1000) state.SkipWithError("animators did not join the system");
    for (auto _ : state) sys.frame(1.0f / 60);
    // Counts one item per animator, so the reported rate is animators advanced per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Advance1000Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
