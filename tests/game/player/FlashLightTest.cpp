// The flashlight toggle with its lock, and the rotation and position lags.
#include <cmath>

#include "PlayerFixture.h"
#include "game/player/FlashLight.h"
#include "kits/controls/TouchPad.h"

namespace playertest {
namespace {

using engine::Vec3;

// Checks the flashlight toggle and then two sway components by running whole engine frames. The
// fixture here wires the script by hand to a child light object and two audio sources; the second
// fixture hangs a torch under a parent, away from its origin, so that a shift from the rest
// position shows. Tests press the button by a direct call or write look axes, run frames, and read
// script fields, transforms and the names of the sounds started. Reading those names consumes
// them, so a read whose result is dropped clears the record for what follows.
class FlashLight : public World {
protected:
    game::FlashLightScript* f = nullptr;
    engine::SceneObject* light = nullptr;
    void SetUp() override {
        World::SetUp();
        auto& o = e.createObject("Flashlight");
        light = &e.createObject("Light", &o);
        auto& on = e.createObject("OnSound", &o).addComponent<engine::AudioSource>();
        auto& off = e.createObject("OffSound", &o).addComponent<engine::AudioSource>();
        on.clip = clip("on");
        off.clip = clip("off");
        on.playOnAwake = off.playOnAwake = false;
        f = &o.addComponent<game::FlashLightScript>();
        f->lightSource = light;
        f->flashLightOn = &on;
        f->flashLightOff = &off;
        e.runFrame(0.02);
        soundsPlayed();
    }
};

TEST_F(FlashLight, FirstPressSwitchesOffAndLocksForAQuarterSecond) {
    struct Case { double gap; bool onAfter; std::vector<std::string> sounds; };
    // The first press always switches off. A second one 0.1 s later falls inside the lock and is
    // ignored, leaving one sound; 0.3 s later the lock has run out and the light comes back. The
    // two gaps bracket the quarter second.
    const Case cases[] = {
        {0.1, false, {"off"}},
        {0.3, true, {"off", "on"}},
    };
    for (const Case& c : cases) {
        // The first case ends with the light off, so the flag and the light object are both put
        // back on; the toggle keeps the two in step.
        f->isOn = true;
        light->setActive(true);
        e.runFrame(0.5);  // any earlier lock has run out
        soundsPlayed();
        f->FlashBtn();
        EXPECT_FALSE(f->isOn);
        EXPECT_FALSE(light->activeSelf());
        EXPECT_TRUE(f->failSafe);
        e.runFrame(c.gap);
        f->FlashBtn();
        EXPECT_EQ(f->isOn, c.onAfter) << c.gap;
        EXPECT_EQ(light->activeSelf(), c.onAfter) << c.gap;
        EXPECT_EQ(soundsPlayed(), c.sounds) << c.gap;
    }
}

// The press is a plain call, so the enabled flag does not block it. The lock needs time to pass in
// frames, and that timing has to go on for a disabled component too, or the second press would be
// lost.
TEST_F(FlashLight, ActsWhileDisabledAndTheLockStillRunsOut) {
    f->setEnabled(false);
    f->FlashBtn();
    EXPECT_FALSE(f->isOn);
    e.runFrame(0.3);
    EXPECT_FALSE(f->failSafe);
    f->FlashBtn();
    EXPECT_TRUE(f->isOn);
}

class Sway : public World {
protected:
    engine::SceneObject* o = nullptr;
    void SetUp() override {
        World::SetUp();
        auto& parent = e.createObject("Hand");
        o = &e.createObject("Torch", &parent);
        // Three different non-zero coordinates make a drift toward the origin, or along z,
        // visible.
        o->transform().setLocalPosition({0.2f, -0.1f, 0.4f});
    }
};

TEST_F(Sway, RotationLagFollowsTheRawLookAxes) {
    auto& s = o->addComponent<game::FlashLightSway>();
    s.swayMultiplier = 4;
    // The blend factor is smooth times the frame time, so 0 keeps the rotation at its start
    // whatever the axes say.
    s.smooth = 0;
    e.input().setAxis("Mouse X", 1);
    e.input().setAxis("Mouse Y", 1);
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_EQ(o->transform().localRotation(), engine::Quat(1, 0, 0, 0)) << "smooth 0 never turns";

    s.smooth = 50;  // × 0.02 s = 1: one frame reaches the target
    e.runFrame(0.02);
    // Mouse Y of 1 times the multiplier 4 gives +4 degrees about right; Mouse X gives −4 about up.
    engine::Quat want = engine::angleAxis(4, engine::kRight) * engine::angleAxis(-4, engine::kUp);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(glm::dot(o->transform().localRotation(), want)), 1, 1e-6f);

    e.input().setAxis("Mouse X", 0);
    e.input().setAxis("Mouse Y", 0);
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_NEAR(std::fabs(o->transform().localRotation().w), 1, 1e-6f) << "eases back to the parent's orientation";
}

// Nothing else feeds "Mouse X"/"Mouse Y" in play: the look pad does, from the finger's speed,
// so the sway moves with a swipe (touch or mouse) and looks the same at any frame rate.
TEST_F(Sway, TheLookPadFeedsTheAxesTheSwayReads) {
    auto& pad = e.createObject("Pad").addComponent<kits::TouchPad>();
    auto& s = o->addComponent<game::FlashLightSway>();
    s.swayMultiplier = 2;
    s.smooth = 1000;  // reaches its target within the frame
    auto& m = o->addComponent<game::SwayFlashLightMotion>();
    m.amount = 0.02f;
    m.smoothAmount = 6;
    e.runFrame(1.0 / 60);
    const Vec3 rest = o->transform().localPosition();
    // 300 pixels a second is 5 pixels in a 1/60 s frame and 10 in a 1/30 s frame; both must give
    // the axis value 0.5.
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        SCOPED_TRACE(dt);
        const float pixels = float(300 * dt);  // 300 pixels a second, to the right
        pad.addScriptMovement({pixels, 0});
        // A single frame has to carry the movement from the pad to the axis and on to both sways,
        // so the pad must write before they read.
        e.runFrame(dt);
        EXPECT_NEAR(e.input().axisRaw("Mouse X"), 0.5f, 1e-4f) << "5 pixels a 1/60 s, a tenth of a unit each";
        EXPECT_FLOAT_EQ(e.input().axisRaw("Mouse Y"), 0);
        const engine::Quat want = engine::angleAxis(-1.0f, engine::kUp);  // −x × 2 degrees about up
        EXPECT_NEAR(std::fabs(glm::dot(o->transform().localRotation(), want)), 1, 1e-6f);
        EXPECT_LT(o->transform().localPosition().x, rest.x) << "slides against the look";
        // The position eases back over these frames, so the second frame rate starts from rest as
        // well.
        for (int i = 0; i < 60; ++i) e.runFrame(dt);  // at rest again
        EXPECT_FLOAT_EQ(e.input().axisRaw("Mouse X"), 0) << "only while the finger moves";
    }
}

TEST_F(Sway, PositionLagIsClampedAndNeverAlongZ) {
    auto& m = o->addComponent<game::SwayFlashLightMotion>();
    m.amount = 1;
    m.smoothAmount = 50;  // blend factor 1 per 0.02 s frame
    e.runFrame(0.02);
    // The rest position is taken from the transform during the first frame, before the axes are
    // set; the offsets below are measured from it.
    EXPECT_EQ(m.initialPosition, Vec3(0.2f, -0.1f, 0.4f));
    e.input().setAxis("Mouse X", 1);
    e.input().setAxis("Mouse Y", -1);
    for (int i = 0; i < 30; ++i) e.runFrame(0.02);
    Vec3 p = o->transform().localPosition();
    // Each axis moves against its input and stops at 0.06: x ends at 0.2 − 0.06 = 0.14 and y at
    // −0.1 + 0.06 = −0.04.
    EXPECT_NEAR(p.x, 0.2f - 0.06f, 1e-5f);
    EXPECT_NEAR(p.y, -0.1f + 0.06f, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 0.4f);

    m.amount = 0;  // no offset and no blending: it stays where it is
    e.input().setAxis("Mouse X", 0);
    for (int i = 0; i < 10; ++i) e.runFrame(0.02);
    EXPECT_EQ(o->transform().localPosition(), p);
}

}  // namespace
}  // namespace playertest
