// The first-person controller's look, movement, slopes, step-up, jump, crouch, sprint and pause.
#include <cmath>

#include "PlayerFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace playertest {
namespace {

using engine::Vec2;
using engine::Vec3;

// Drives the first-person controller in three settings: on a physics floor, in mid-air with
// hand-made contacts, and toward a box it may climb. Input comes from the joystick, the look pad
// and buttons. A frame of 0.02 s holds one physics step, and a step moves the body by the input
// stored in the step before, so tests run at least two steps before they expect a new speed. In
// mid-air the contact handlers are called directly, which gives exact slope angles. Results are
// read from the rigid body, the capsule, the camera and the controller's own fields, some of which
// tests also set to start from a chosen state.
class TrevantOnFloor : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        floor();
        makePlayer();
        settle();
    }
};

TEST_F(TrevantOnFloor, CreationAndFirstFrameFillTheirFields) {
    EXPECT_FLOAT_EQ(t->walkSpeedInternal, 4);
    EXPECT_FLOAT_EQ(t->sprintSpeedInternal, 8);
    EXPECT_FLOAT_EQ(t->jumpPowerInternal, 5);
    EXPECT_EQ(rb->interpolation, engine::Interpolation::Extrapolate);
    EXPECT_EQ(rb->collisionDetection, engine::CollisionDetection::Continuous);
    EXPECT_FLOAT_EQ(t->_crouchModifiers.colliderHeight, 2);
    EXPECT_FLOAT_EQ(capsule->radius, 0.5f);  // height × 0.25
    EXPECT_FLOAT_EQ(t->baseCamFOV, 60);
    EXPECT_FLOAT_EQ(t->staminaInternal, 50);
    EXPECT_FLOAT_EQ(t->originalLocalPosition.y, 1.0f);  // snapped to half the capsule
    ASSERT_TRUE(t->advanced.zeroFrictionMaterial && t->advanced.highFrictionMaterial);
    EXPECT_EQ(t->advanced.zeroFrictionMaterial->name, "Zero_Friction");
    EXPECT_EQ(t->advanced.zeroFrictionMaterial->frictionCombine, engine::Combine::Minimum);
    EXPECT_EQ(t->advanced.highFrictionMaterial->name, "Max_Friction");
    EXPECT_FLOAT_EQ(t->advanced.highFrictionMaterial->staticFriction, 1);
    EXPECT_EQ(t->advanced.highFrictionMaterial->bounceCombine, engine::Combine::Average);
    EXPECT_TRUE(t->audioSource);

    // The overlay: a canvas below the camera with the stamina bar, transparent at rest.
    engine::SceneObject* overlay = cam->object().find("AutoCrosshair");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->getComponent<engine::Canvas>()->pixelPerfect);
    EXPECT_EQ(overlay->getComponent<engine::CanvasScaler>()->uiScaleMode, engine::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(overlay->find("Crosshair"), nullptr);  // autoCrosshair is off by default
    ASSERT_NE(overlay->find("StaminaMeter/Meter"), nullptr);
    // The controller has to hold the very image found in the overlay, not another one of the same
    // kind.
    EXPECT_EQ(t->StaminaMeter.get(), overlay->find("StaminaMeter/Meter")->getComponent<engine::Image>());
    EXPECT_EQ(t->StaminaMeterBG->color, engine::Color(0));
}

TEST_F(TrevantOnFloor, WalksOnFlatGroundAtEightTenthsOfWalkSpeedOneStepAfterTheInput) {
    stick->setScriptValue({0, 1});
    step();
    EXPECT_EQ(t->inputXY, Vec2(0, 1));
    EXPECT_LT(flatSpeed(), 0.05f) << "the stored input of the previous step moves the body";
    step();
    // Flat ground scales the walk speed: 4 × 0.8 = 3.2. The mid-air tests with an upright contact
    // reach the full 4 instead.
    EXPECT_NEAR(velocity().z, 3.2f, 0.05f);
    seconds(1);
    EXPECT_NEAR(velocity().z, 3.2f, 0.05f);
    EXPECT_NEAR(velocity().x, 0, 0.05f);
    // While the stick is pushed the capsule has no friction, so the floor does not brake the set
    // velocity; once it is released the high-friction material takes over.
    EXPECT_EQ(capsule->material, t->advanced.zeroFrictionMaterial);

    // Strafing uses the walk speed; a long joystick value is shortened to length 1.
    stick->setScriptValue({1, 0});
    step(2);
    EXPECT_NEAR(velocity().x, 3.2f, 0.05f);

    stick->setScriptValue({0, 0});
    step(2);
    EXPECT_LT(flatSpeed(), 0.05f);
    EXPECT_EQ(capsule->material, t->advanced.highFrictionMaterial) << "standing still does not slide";
}

TEST_F(TrevantOnFloor, StaminaDrainsAtTenAndRefillsAtFiveAndSprintEndsAtZero) {
    // Walking diagonally in world space: the refill test looks at both horizontal axes.
    t->RotateCamera({0, 45}, true);
    stick->setScriptValue({0, 1});
    step(5);
    e.input().setButton("LeftShift", true);
    // The first step stores the input and the flag follows a moving body, so the button alone is
    // not enough.
    step(2);  // the body moves: sprinting starts
    ASSERT_TRUE(t->isSprinting);
    float before = t->staminaInternal;
    seconds(1);
    EXPECT_NEAR(before - t->staminaInternal, 10, 0.25f);
    // The sprint speed is scaled like the walk: 8 × 0.8 = 6.4.
    EXPECT_NEAR(flatSpeed(), 8 * 0.8f, 0.1f);
    EXPECT_GT(t->StaminaMeterBG->color.a, 0) << "the bar fades in while sprinting";

    // About 40 of the 50 is left, which lasts 4 s at ten a second, so 5 s reaches the bottom with
    // time to spare.
    seconds(5);
    EXPECT_FLOAT_EQ(t->staminaInternal, 0);
    EXPECT_FALSE(t->isSprinting);
    // The key is still down here; with no stamina the body drops back to walking speed, 4 × 0.8.
    EXPECT_NEAR(flatSpeed(), 3.2f, 0.1f);
    seconds(1);
    EXPECT_FLOAT_EQ(t->staminaInternal, 0) << "holding the key while moving does not refill";

    e.input().setButton("LeftShift", false);
    // Refilling runs at half the drain rate: 2 s × 5 = 10, although the body is still walking.
    seconds(2);
    EXPECT_NEAR(t->staminaInternal, 10, 0.25f);
    e.input().setButton("LeftShift", false);
    // The missing 40 need 8 s at five a second; the other 2 s let the bar fade out.
    seconds(10);
    EXPECT_FLOAT_EQ(t->staminaInternal, 50);
    EXPECT_FLOAT_EQ(t->StaminaMeterBG->color.a, 0) << "the bar fades out once full";
}

TEST_F(TrevantOnFloor, TheOnScreenSprintButtonHoldsLikeTheKey) {
    stick->setScriptValue({0, 1});
    step(5);
    t->SprintBtn(true);
    seconds(1);
    EXPECT_TRUE(t->isSprinting);
    EXPECT_NEAR(velocity().z, 6.4f, 0.1f);
    // One second costs about 10, leaving roughly 40 of the 50, so the on-screen button drains
    // stamina as well.
    EXPECT_LT(t->staminaInternal, 45);
    t->SprintBtn(false);
    step(2);
    EXPECT_FALSE(t->isSprinting);
    EXPECT_NEAR(velocity().z, 3.2f, 0.1f);
}

TEST_F(TrevantOnFloor, SprintOffEndsSprintingAfterFiveSeconds) {
    t->setEnabled(false);  // the physics step would recompute the flag at once
    t->isSprinting = true;
    e.startSequence(*t, t->SprintOff());
    // 4.9 s is just short of the five seconds and the next frame brings it to 5.1. The sequence
    // keeps counting although the component is disabled.
    e.runFrame(4.9);
    EXPECT_TRUE(t->isSprinting);
    e.runFrame(0.2);
    EXPECT_FALSE(t->isSprinting);
}

TEST_F(TrevantOnFloor, SprintWideningRaisesTheLookSensitivity) {
    stick->setScriptValue({0, 1});
    step(5);
    e.input().setButton("LeftShift", true);
    seconds(3);
    EXPECT_NEAR(cam->fieldOfView, 65, 0.3f);

    t->mouseSensitivity = 1;
    float yaw = t->targetAngles.y;
    // Read from the camera, not assumed to be 5, since the easing may not be quite done. At
    // exactly 5 the sensitivity is 1 + 5 / 6 ≈ 1.83 and the yaw step 0.2 × 1.83 ≈ 0.37 degrees.
    float widen = cam->fieldOfView - t->baseCamFOV;
    pad->addScriptMovement({12, 0});  // 12 px × 1/60 s × sensitivity 1 = 0.2
    e.runFrame(0.02);
    EXPECT_NEAR(t->targetAngles.y - yaw, 0.2f * (1 + widen / 6), 1e-3f);

    e.input().setButton("LeftShift", false);
    seconds(3);
    EXPECT_NEAR(cam->fieldOfView, 60, 0.1f) << "back to the start once sprinting ends";
}

TEST_F(TrevantOnFloor, JumpsOnceFromTheGroundAndLands) {
    t->jumpSound = clip("jump");
    t->landSound = clip("land");
    soundsPlayed();
    float restY = rb->position().y;
    e.input().tapButton("Jump");
    float top = restY;
    bool sawJump = false;
    for (int i = 0; i < 100; ++i) {
        step();
        top = std::max(top, rb->position().y);
        // The landing clears the flag before the loop ends, so it has to be sampled in each step.
        sawJump = sawJump || t->didJump;
    }
    EXPECT_TRUE(sawJump);
    // The peak of a throw is v² / 2g: 25 / 19.62 ≈ 1.27. The tolerance allows for gravity being
    // applied in 0.02 s steps.
    EXPECT_NEAR(top - restY, 5 * 5 / (2 * 9.81f), 0.2f);
    EXPECT_FALSE(t->didJump) << "the landing clears it";
    EXPECT_NEAR(rb->position().y, restY, 0.05f);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"jump", "land"}));
}

TEST_F(TrevantOnFloor, CrouchShrinksTheCapsuleAndForbidsJumping) {
    e.input().setButton("LeftControl", true);
    seconds(0.5);
    EXPECT_TRUE(t->isCrouching);
    // Crouching divides the height of 2 by 1.5, giving about 1.33.
    EXPECT_NEAR(capsule->height, 2 / 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(t->walkSpeedInternal, 2);
    EXPECT_FLOAT_EQ(t->jumpPowerInternal, 0);
    // Taken once the capsule has shrunk, so that the change in height from crouching is not
    // mistaken for a jump.
    float y = rb->position().y;
    e.input().tapButton("Jump");
    seconds(0.5);
    EXPECT_FALSE(t->didJump);
    EXPECT_NEAR(rb->position().y, y, 0.05f);

    e.input().setButton("LeftControl", false);
    seconds(0.5);
    // An exact match matters: the height must come back to the stored 2, or repeated crouching
    // would slowly change the capsule.
    EXPECT_FLOAT_EQ(capsule->height, 2);
    EXPECT_FLOAT_EQ(t->jumpPowerInternal, 5);
}

TEST_F(TrevantOnFloor, ToggleCrouchFlipsOnEachPress) {
    t->_crouchModifiers.toggleCrouch = true;
    // A tap is released again, so staying crouched three steps later shows that the state is kept
    // without holding the button.
    e.input().tapButton("LeftControl");
    step(3);
    EXPECT_TRUE(t->isCrouching);
    e.input().tapButton("LeftControl");
    step(3);
    EXPECT_FALSE(t->isCrouching);
}

TEST_F(TrevantOnFloor, PauseZeroesVelocityWhileStaminaFieldOfViewAndCrouchStillMove) {
    stick->setScriptValue({0, 1});
    step(5);
    // Partly drained, so that the refill shows: 30 + 1 s × 5 = 35.
    t->staminaInternal = 30;
    // Ten degrees wider than the start value, so the easing back toward 60 can be seen during the
    // pause.
    cam->fieldOfView = 70;
    e.input().setButton("LeftControl", true);
    t->ControllerPause();
    ASSERT_TRUE(t->controllerPauseState);
    // A large look movement with sensitivity 1 would turn the view by several degrees if the pause
    // let it through.
    pad->addScriptMovement({500, 500});
    t->mouseSensitivity = 1;
    Vec3 angles = t->targetAngles;
    seconds(1);
    // The limit leaves room for gravity, which adds up to 9.81 × 0.02 ≈ 0.2 downward in a step;
    // the horizontal speed is held to a much tighter limit below.
    EXPECT_LT(glm::length(velocity()), 0.25f);
    EXPECT_LT(flatSpeed(), 1e-3f);
    EXPECT_EQ(t->targetAngles, angles) << "the view does not turn";
    EXPECT_NEAR(t->staminaInternal, 35, 0.25f);
    EXPECT_LT(cam->fieldOfView, 62);
    EXPECT_NEAR(capsule->height, 2 / 1.5f, 1e-4f);
    // The same call ends the pause.
    t->ControllerPause();
    EXPECT_FALSE(t->controllerPauseState);
}

// ---- look ----

class TrevantLook : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        floor();
        makePlayer();
        settle();
        t->mouseSensitivity = 1;
    }
    // One frame with the finger moving (dx, dy) pixels: 1/60 s a pixel × sensitivity 1 gives dx / 60.
    void drag(float dx, float dy) {
        pad->addScriptMovement({dx, dy});
        e.runFrame(0.02);
    }
};

TEST_F(TrevantLook, PitchTargetStaysWithinHalfTheRange) {
    // 50000 pixels would be about 833 degrees, so the result is the limit alone: 85 each way, a
    // range of 170. The drag back is twice as long, to reach the other end from there.
    drag(0, 50000);
    EXPECT_FLOAT_EQ(t->targetAngles.x, 85);
    drag(0, -100000);
    EXPECT_FLOAT_EQ(t->targetAngles.x, -85);
    // The clamp acts on the target; the smoothed angle and the camera need time to catch up.
    seconds(1);
    EXPECT_NEAR(t->followAngles.x, -85, 0.1f);
    // Pitch down (negative target) turns the camera's local pitch positive, looking down.
    EXPECT_NEAR(engine::wrapAngle(cam->object().transform().localEulerAngles().x), 85, 0.2f);
}

TEST_F(TrevantLook, InputSchemesAndInversion) {
    struct Case {
        game::CameraInputMethod method;
        game::InvertMouseInput invert;
        float wantYaw, wantPitch;
    };
    // The drag of (120, 60) pixels gives 2 degrees of yaw and 1 of pitch. Inversion flips the sign
    // of the named part, and the constrained scheme leaves the pitch at 0.
    const Case cases[] = {
        {game::CameraInputMethod::Traditional, game::InvertMouseInput::None, 2, 1},
        {game::CameraInputMethod::Traditional, game::InvertMouseInput::X, -2, 1},
        {game::CameraInputMethod::Traditional, game::InvertMouseInput::Y, 2, -1},
        {game::CameraInputMethod::Traditional, game::InvertMouseInput::Both, -2, -1},
        {game::CameraInputMethod::TraditionalWithConstraints, game::InvertMouseInput::None, 2, 0},
    };
    for (const Case& c : cases) {
        t->cameraInputMethod = c.method;
        t->mouseInputInversion = c.invert;
        // Drags add to the target, so without this reset a case would start from the result of the
        // one before.
        t->targetAngles = Vec3(0);
        drag(120, 60);
        EXPECT_NEAR(t->targetAngles.y, c.wantYaw, 1e-4f) << int(c.method) << "/" << int(c.invert);
        EXPECT_NEAR(t->targetAngles.x, c.wantPitch, 1e-4f) << int(c.method) << "/" << int(c.invert);
    }
    // Retro turns with the joystick times the "Horizontal" axis and never pitches.
    t->cameraInputMethod = game::CameraInputMethod::Retro;
    t->mouseInputInversion = game::InvertMouseInput::None;
    // Starting with a pitch of 10 shows that this scheme brings the pitch back to 0 and does not
    // merely leave it alone.
    t->targetAngles = Vec3(10, 0, 0);
    stick->setScriptValue({0.5f, 0});
    e.input().setAxis("Horizontal", 1);
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_GT(t->targetAngles.y, 0);
    EXPECT_FLOAT_EQ(t->targetAngles.x, 0);
}

TEST_F(TrevantLook, YawWrapsWithTheSmoothedYaw) {
    t->RotateCamera({0, 179}, true);
    drag(240, 0);  // +4 → 183, not yet wrapped
    EXPECT_NEAR(t->targetAngles.y, 183, 1e-3f);
    // The wrap comes on the following frame. Target and smoothed yaw have to shift by 360
    // together: if the target alone went to −177, the view would turn some 356 degrees back from
    // about 179.
    drag(0, 0);
    EXPECT_NEAR(t->targetAngles.y, 183 - 360, 1e-3f);
    EXPECT_LT(t->followAngles.y, -170) << "the smoothed yaw moves with it";
    seconds(1);
    EXPECT_NEAR(t->followAngles.y, -177, 0.05f) << "no spin back the long way";
    // The body turns by the applied yaw.
    EXPECT_NEAR(engine::wrapAngle(player->transform().localEulerAngles().y), -177, 0.1f);
}

// Without the snap just the target changes and the smoothed angles follow over later frames; with
// it both are set at once.
TEST_F(TrevantLook, RotateCameraSnapsOrSmooths) {
    t->RotateCamera({10, 20}, false);
    EXPECT_EQ(t->targetAngles, Vec3(10, 20, 0));
    EXPECT_EQ(t->followAngles, Vec3(0));
    t->RotateCamera({-5, 30}, true);
    EXPECT_EQ(t->followAngles, Vec3(-5, 30, 0));
}

TEST_F(TrevantLook, NarrowerViewLowersSensitivity) {
    cam->fieldOfView = 54;  // 6° narrower than at start: −1
    t->mouseSensitivity = 3;
    t->advanced.FOVKickAmount = 0;  // keep the physics step from easing it back
    drag(60, 0);
    // The change in view is added to the sensitivity, not multiplied: 3 + (54 − 60) / 6 = 2, so a
    // drag worth 1 degree turns 2.
    EXPECT_NEAR(t->targetAngles.y, 1 * 2, 1e-4f);
}

// ---- contacts, slopes and walls ----

class TrevantInAir : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        makePlayer({0, 5, 0});
        // There is no floor in this fixture, so without gravity the body hangs still, and changes
        // in velocity come from the controller or from the test.
        rb->useGravity = false;
        step();
        stick->setScriptValue({0, 1});
        step();  // the input is stored
    }
    // Reports a made-up contact straight to the handler. It has to come before the step that
    // should react to it.
    void touch(float slope, bool begins = false) {
        if (begins) t->onCollisionBegin(contactAt(slope));
        else t->onCollisionPersist(contactAt(slope));
    }
};

TEST_F(TrevantInAir, ContactKindsByAngle) {
    struct Case { float angle; bool flat, walkable, upright; };
    // Flat includes 5 degrees, walkable reaches slightly past 55, and 60 to 89 counts as upright.
    // At 90 the contact is none of these, yet it still grounds the body.
    const Case cases[] = {
        {0, true, true, false}, {5, true, true, false}, {30, false, true, false},
        {55.05f, false, true, false}, {60, false, false, true}, {89, false, false, true},
        {90, false, false, false},
    };
    for (const Case& c : cases) {
        // Contacts add to these flags, so one left over from the previous case could hide a wrong
        // result.
        t->advanced.isTouchingFlat = t->advanced.isTouchingWalkable = t->advanced.isTouchingUpright = false;
        t->IsGrounded = false;
        touch(c.angle);
        EXPECT_TRUE(t->IsGrounded) << c.angle;
        EXPECT_EQ(t->advanced.isTouchingFlat, c.flat) << c.angle;
        EXPECT_EQ(t->advanced.isTouchingWalkable, c.walkable) << c.angle;
        EXPECT_EQ(t->advanced.isTouchingUpright, c.upright) << c.angle;
    }
    // A contact high on the capsule counts for nothing.
    t->IsGrounded = false;
    engine::Collision high = contactAt(0);
    // The helper puts the contact 0.99 below the body's centre; this lifts it to the centre
    // itself.
    high.contacts[0].point.y = rb->position().y;
    t->onCollisionPersist(high);
    EXPECT_FALSE(t->IsGrounded);
    // The end of a collision forgets the ground.
    touch(30);
    t->onCollisionEnd(engine::Collision{});
    EXPECT_FALSE(t->IsGrounded);
    EXPECT_FALSE(t->advanced.isTouchingWalkable);
    // The normal goes back to straight up, so a slope that was left behind does not go on shaping
    // the movement.
    EXPECT_EQ(t->advanced.curntGroundNormal, engine::kUp);
}

TEST_F(TrevantInAir, WallWithoutWalkableGroundStopsHorizontalMovement) {
    touch(75);
    step();
    // The stick is still pushed forward, so the upright contact is what holds the speed at zero.
    EXPECT_LT(flatSpeed(), 1e-3f);
    EXPECT_EQ(rb->constraints, engine::kFreezeRotation);
}

TEST_F(TrevantInAir, WallWhileOnWalkableGroundMovesAndFreezesHeight) {
    touch(75);
    // Both contacts are reported before the same step; their flags add up, which is how the
    // controller sees a wall and a floor together.
    touch(0);
    step();
    EXPECT_NEAR(velocity().z, 4, 1e-3f) << "full walk speed, no 0.8 factor";
    EXPECT_EQ(rb->constraints, engine::kFreezeRotation | engine::kFreezePositionY);
    // While a jump is under way the height stays free.
    touch(75);
    touch(0);
    t->didJump = true;
    // Chosen as a marker that differs from what the steps above set, so any write to the
    // constraints would show. A frozen height here would stop the jump.
    rb->constraints = engine::kFreezeNone;
    step();
    EXPECT_EQ(rb->constraints, engine::kFreezeNone) << "left as it was";
}

TEST_F(TrevantInAir, JumpAddsFullPowerOrAThirdWhileRising) {
    struct Case { float riseBefore; float want; };
    // From rest the full power of 5 is added. A body already rising at 2 gets a third of it: 2 + 5
    // / 3 ≈ 3.67.
    const Case cases[] = {{0, 5}, {2, 2 + 5.0f / 3}};
    for (const Case& c : cases) {
        t->didJump = false;
        t->jumpInput = true;
        touch(0);
        rb->setVelocity({0, c.riseBefore, 0});
        step();
        EXPECT_TRUE(t->didJump);
        EXPECT_FALSE(t->jumpInput);
        EXPECT_NEAR(velocity().y, c.want, 1e-3f) << c.riseBefore;
        // The step that jumps also drops the flat contact, so a stale one cannot serve for another
        // jump.
        EXPECT_FALSE(t->advanced.isTouchingFlat);
    }
}

TEST_F(TrevantInAir, NoJumpWithoutGroundOrWithoutFlatOrWalkableContact) {
    t->jumpInput = true;
    t->IsGrounded = false;
    step();
    EXPECT_FALSE(t->didJump);
    touch(75);  // grounded, but only an upright surface
    step();
    EXPECT_FALSE(t->didJump);
    // A refused jump does not use up the request; it stays pending.
    EXPECT_TRUE(t->jumpInput);
}

TEST_F(TrevantInAir, LandingContactAtSeventyDegreesOrLessEndsTheJump) {
    struct Case { float angle; bool begins; bool cleared; };
    // 70 degrees is still a landing and 75 is not. The last case has a gentle slope but an ongoing
    // contact, which must not end a jump that is just leaving the ground.
    const Case cases[] = {{30, true, true}, {70, true, true}, {75, true, false}, {30, false, false}};
    for (const Case& c : cases) {
        t->didJump = true;
        t->IsGrounded = false;
        touch(c.angle, c.begins);
        EXPECT_EQ(!t->didJump, c.cleared) << c.angle << " begins " << c.begins;
    }
}

TEST_F(TrevantInAir, SlopeCheckCurve) {
    struct Case { float angle; float want; };
    // The factor falls from 1 on the flat through 0.5 at 35 degrees to 0 at 70, stays 0 up to 89
    // and is 1 again at 89.5.
    const Case cases[] = {{0, 1}, {35, 0.5f}, {70, 0}, {80, 0}, {89, 0}, {89.5f, 1}};
    for (const Case& c : cases) {
        float a = c.angle * engine::kDegToRad;
        t->advanced.curntGroundNormal = Vec3(0, std::cos(a), std::sin(a));
        // Three degrees short lies within the 5 a call may move, so a single call arrives at the
        // full angle.
        t->advanced.lastKnownSlopeAngle = c.angle - 3;
        float v = t->SlopeCheck();
        EXPECT_NEAR(t->advanced.lastKnownSlopeAngle, c.angle, 1e-3f);
        EXPECT_NEAR(v, c.want, 1e-3f) << c.angle;
    }
    // The smoothed angle moves at most 5° a call.
    t->advanced.lastKnownSlopeAngle = 0;
    // 0.7 radians is about 40 degrees, far enough from 0 for the limit to act.
    t->advanced.curntGroundNormal = Vec3(0, std::cos(0.7f), std::sin(0.7f));
    t->SlopeCheck();
    EXPECT_NEAR(t->advanced.lastKnownSlopeAngle, 5, 1e-4f);
}

TEST_F(TrevantInAir, SlopeHandlingOffMovesFreely) {
    // A limit of 0 turns slope handling off: the 75 degree contact that stops the body in the wall
    // test now lets it move at the full 4.
    t->advanced.maxSlopeAngle = 0;
    touch(75);
    step();
    EXPECT_NEAR(velocity().z, 4, 1e-3f);
}

// ---- step-up ----

class TrevantStep : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        floor();
    }
    // Walks toward a box of that height whose near face is 1 m ahead.
    bool walkInto(float height) {
        // The box is 10 deep and centred at z = 6.5, so its near face is at 1.5, one unit ahead of
        // the capsule's front at 0.5. Half its height above 0 sets it on the floor.
        box("Step", {0, height / 2, 1.5f + 5}, {4, height, 10});
        makePlayer();
        settle();
        stick->setScriptValue({0, 1});
        bool hopped = false;
        // 100 steps at 3.2 units a second would cover about 6 units, far more than the gap. The
        // loop ends at the first hop, so the flag is caught even if a later step clears it.
        for (int i = 0; i < 100 && !hopped; ++i) {
            step();
            hopped = t->advanced.stairMiniHop;
        }
        return hopped;
    }
};

TEST_F(TrevantStep, ClimbsALowStep) {
    ASSERT_TRUE(walkInto(0.15f));
    // The stick is still pushed forward after the helper returns, so the body goes on walking onto
    // the box.
    seconds(1);
    EXPECT_NEAR(rb->position().y, 1.15f, 0.05f) << "standing on the step";
    EXPECT_GT(rb->position().z, 1.5f);
}

TEST_F(TrevantStep, StopsAtAHighStep) {
    EXPECT_FALSE(walkInto(0.5f));
    // With a radius of 0.5 the centre can come no nearer than about 1.0 to a face at 1.5; the rest
    // is tolerance.
    EXPECT_LT(rb->position().z, 1.1f);
}

}  // namespace
}  // namespace playertest
