/*
 * Plays keyframed states on an Animator and checks the poses, state names and normalized times
 * that result after whole frames. The fixture registers the types, builds the engine, adds the
 * animation systems and only then loads a small scene, so a test just calls play(), steps the
 * clock with frames() and reads the transforms. The two closing groups build their own engine: one
 * to see broken track data refused while the scene is read, the other to race play() against an
 * animator's default state.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

// Steps of 1/8 s add up exactly, so "at the end" needs no tolerance in time.
constexpr double kDt = 0.125;

// A track without a "path" drives the animator's own object; "Hinge/Glass" is looked up below it.
// The position keys of "Panel In" give two numbers, and z comes out as 0. "Panel In" and "Spin"
// both write the door's localPosition, so whichever was played last on a layer decides it.
const char* kScene = R"([{"name": "Door", "components": [{"type": "Animator", "states": [
    {"name": "DoorHingeAnimation", "length": 1, "tracks": [
      {"path": "Hinge", "property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}]}]},
    {"name": "Panel In", "length": 0.5, "tracks": [
      {"property": "localScale", "keys": [{"t": 0, "v": [0, 0, 1]}, {"t": 0.5, "v": [1, 1, 1]}]},
      {"path": "Hinge/Glass", "property": "color", "keys": [{"t": 0, "v": [1, 1, 1, 0]}, {"t": 0.5, "v": [1, 1, 1, 1]}]},
      {"property": "localPosition", "keys": [{"t": 0, "v": [0, -100]}, {"t": 0.25, "v": [0, 20]}, {"t": 0.5, "v": [0, 0]}]}]},
    {"name": "Spin", "length": 1, "loop": true, "tracks": [
      {"property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [4, 0, 0]}]}]}]}],
  "children": [{"name": "Hinge", "children": [{"name": "Glass", "components": [{"type": "Image"}]}]}]}])";

// The type registry is declared before the engine built on it and so is destroyed after it. The
// raw pointers point into the live scene; the test that destroys the door uses neither of them
// afterwards.
class Animation : public ::testing::Test {
protected:
    TypeRegistry types;
    std::unique_ptr<Engine> e;
    Animator* anim = nullptr;
    SceneObject* door = nullptr;
    void SetUp() override {
        registerCoreTypes(types);
        registerUiTypes(types);
        registerAnimTypes(types);
        e = std::make_unique<Engine>(types);
        addAnimSystems(*e);
        SceneLoader loader(*e);
        auto staged = loader.readText(kScene, "anim");
        loader.goLive(staged);
        // This first frame takes the new components through their creation step. The scene names
        // no default state, so nothing is playing when a test begins.
        e->runFrame(kDt);
        door = e->findPath("Door");
        anim = door->getComponent<Animator>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e->runFrame(kDt);
    }
};

}  // namespace

TEST_F(Animation, StatesReachTheirEndPoseAndStop) {
    anim->play("DoorHingeAnimation", 0, 0);
    // Four steps are 0.5 s of a 1 s state, so the hinge is halfway from 0 to 90 degrees, at 45.
    frames(4);
    SceneObject& hinge = *e->findPath("Door/Hinge");
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(hinge.transform().localEulerAngles().y, 45, 1e-3f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    frames(4);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentState(), "DoorHingeAnimation");
    EXPECT_NEAR(hinge.transform().localEulerAngles().y, 90, 1e-3f);
    frames(3);  // held at the end
    EXPECT_NEAR(hinge.transform().localEulerAngles().y, 90, 1e-3f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);

    // Several properties and a middle key; scale, position and an image's colour.
    anim->play("Panel In");
    // Two steps land exactly on the middle key at 0.25 s, where y is 20; blending straight from
    // the first key to the last would give -50.
    frames(2);
    EXPECT_NEAR(door->transform().localPosition().y, 20, 1e-4f);
    frames(2);
    EXPECT_EQ(door->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(door->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(e->findPath("Door/Hinge/Glass")->getComponent<Image>()->color.a, 1);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(Animation, StartTimesLoopsAndLayers) {
    // The state is 1 s long, so one step after a start at 0.5 is 0.625 of the way: 0.625 * 90 =
    // 56.25 degrees.
    anim->play("DoorHingeAnimation", 0, 0.5f);
    frames(1);
    EXPECT_NEAR(e->findPath("Door/Hinge")->transform().localEulerAngles().y, 56.25f, 1e-3f);

    anim->play("Spin");
    frames(10);  // 1.25 s into a 1 s loop
    EXPECT_TRUE(anim->isPlaying());
    // 1.25 s wraps to 0.25 s, a quarter of the way from 0 to 4.
    EXPECT_NEAR(door->transform().localPosition().x, 1, 1e-4f);

    // Layers keep their own state, so layer 0 goes on with "Spin". Asking about a layer that was
    // never played gives an empty name or false.
    anim->play("DoorHingeAnimation", 1);
    EXPECT_EQ(anim->currentState(0), "Spin");
    EXPECT_EQ(anim->currentState(1), "DoorHingeAnimation");
    EXPECT_EQ(anim->currentState(2), "");
    EXPECT_FALSE(anim->isPlaying(7));

    // The game clock drives it: a time scale of 0 holds the pose.
    e->clock().setTimeScale(0);
    // "Spin" is still looping on layer 0, so the position would change if any game time passed.
    Vec3 before = door->transform().localPosition();
    frames(3);
    EXPECT_EQ(door->transform().localPosition(), before);
}

TEST_F(Animation, AnUnknownStateIsLoggedAndChangesNothing) {
    anim->play("Panel In");
    frames(1);
    LogCapture log(e->log());
    anim->play("Splash Out");
    // A negative layer is refused even though the state exists, and adds the second log line.
    anim->play("Panel In", -1);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("\"Splash Out\""), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("Door"), std::string::npos);
    EXPECT_EQ(anim->currentState(), "Panel In");
    EXPECT_TRUE(anim->isPlaying());
    // One step of 0.125 s into a 0.5 s state is 0.25; the refused calls did not restart it.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    // Bindable by name too, as scene callbacks reach it.
    EXPECT_TRUE(e->callMethod(*door, "play", Arg{std::string("Spin")}));
    EXPECT_EQ(anim->currentState(), "Spin");
}

TEST_F(Animation, DisabledOrDestroyedTargetsAreSafe) {
    anim->play("Panel In");
    e->destroy(*e->findPath("Door/Hinge"));  // takes the coloured image with it
    // 0.75 s is past the state's 0.5 s, so the scale track must have finished although the colour
    // track lost its target on the way.
    frames(6);
    EXPECT_EQ(door->transform().localScale(), Vec3(1, 1, 1));

    // A disabled animator is not advanced; enabling it again carries on.
    anim->play("Spin");
    anim->setEnabled(false);
    frames(4);
    // Those four frames would have brought "Spin" to 0.5 had the animator been advanced.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    anim->setEnabled(true);
    frames(4);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    EXPECT_EQ(e->system<AnimSystem>().count(), 1u);
    e->destroy(*door);
    frames(1);
    EXPECT_EQ(e->system<AnimSystem>().count(), 0u);
}

TEST(AnimationScene, BadTrackDataIsASceneError) {
    TypeRegistry types;
    registerCoreTypes(types);
    registerUiTypes(types);
    registerAnimTypes(types);
    Engine e(types);
    // In turn: a property named "rotation", a key without a value, and a key with five numbers.
    // Each must throw from readText(), before anything goes live.
    const char* bad[] = {
        R"([{"name": "A", "components": [{"type": "Animator", "states": [{"name": "S", "tracks": [{"property": "rotation"}]}]}]}])",
        R"([{"name": "A", "components": [{"type": "Animator", "states": [{"name": "S", "tracks": [{"keys": [{"t": 0}]}]}]}]}])",
        R"([{"name": "A", "components": [{"type": "Animator", "states": [{"name": "S", "tracks": [{"keys": [{"t": 0, "v": [1, 2, 3, 4, 5]}]}]}]}]}])",
    };
    for (const char* s : bad) EXPECT_THROW(SceneLoader(e).readText(s, "bad"), SceneError) << s;
    // A track naming a child that is not there is a content error, logged when the state starts.
    SceneLoader loader(e);
    auto staged = loader.readText(
        R"([{"name": "A", "components": [{"type": "Animator", "states": [{"name": "S", "tracks": [{"path": "Nope", "keys": [{"t": 0, "v": [1]}]}]}]}]}])", "ok");
    loader.goLive(staged);
    // Opened after goLive(), so the line it finds comes from play(). The state becomes current all
    // the same, with the unresolved track reported.
    LogCapture log(e.log());
    e.findPath("A")->getComponent<Animator>()->play("S");
    EXPECT_TRUE(log.contains("\"Nope\""));
    EXPECT_EQ(e.findPath("A")->getComponent<Animator>()->currentState(), "S");
}

TEST(AnimationLifecycle, AStatePlayedAsTheObjectIsSwitchedOnWinsOverTheDefault) {
    // The splash skip switches a panel on and plays a state in the same frame, before the
    // panel's animator has had its creation step.
    TypeRegistry types;
    registerCoreTypes(types);
    registerUiTypes(types);
    registerAnimTypes(types);
    Engine e(types);
    addAnimSystems(e);
    SceneLoader loader(e);
    auto staged = loader.readText(R"([{"name": "Panel", "active": false, "components": [{"type": "Animator",
        "defaultState": "In", "states": [
          {"name": "In", "length": 1, "tracks": [{"property": "localScale", "keys": [{"t": 0, "v": [1, 1, 1]}]}]},
          {"name": "Out", "length": 1, "tracks": [{"property": "localScale", "keys": [{"t": 0, "v": [2, 2, 2]}]}]}]}]}])",
                                  "panel");
    loader.goLive(staged);
    e.runFrame(kDt);
    SceneObject& panel = *e.findPath("Panel");
    // Both calls must come before the next frame, because that frame holds the creation step which
    // would otherwise start "In".
    panel.setActive(true);
    panel.getComponent<Animator>()->play("Out");
    e.runFrame(kDt);
    EXPECT_EQ(panel.getComponent<Animator>()->currentState(), "Out");
}
