// Turning the view toward a point through the touch-pad alone, against the real controller.
#include <cmath>

#include "game/bot/BotLook.h"
#include "game/player/PlayerFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::bot::ViewAngles;

// Yaw turns from +z toward +x and pitch is positive upward, both in degrees.
TEST(BotAngles, DirectionsAndWrapFollowTheEngineAxes) {
    struct Case {
        Vec3 to;
        float yaw, pitch;
    } cases[] = {
        {{0, 0, 5}, 0, 0},     {{5, 0, 0}, 90, 0},  {{-5, 0, 0}, -90, 0},
        {{0, 0, -5}, 180, 0},  {{0, 5, 5}, 0, 45},  {{0, -5, 5}, 0, -45},
    };
    for (const Case& c : cases) {
        ViewAngles a = game::bot::anglesToward(Vec3(0), c.to);
        // Comparing through wrapDegrees lets 180 and -180 count as the same heading, which matters
        // for the point straight behind.
        EXPECT_NEAR(std::abs(game::bot::wrapDegrees(a.yaw - c.yaw)), 0, 1e-3f) << c.to.x << "," << c.to.z;
        EXPECT_NEAR(a.pitch, c.pitch, 1e-3f);
    }
    // Equal points have no direction between them; both angles must then be 0.
    ViewAngles same = game::bot::anglesToward(Vec3(1), Vec3(1));
    EXPECT_EQ(same.yaw, 0);
    EXPECT_EQ(same.pitch, 0);

    EXPECT_FLOAT_EQ(game::bot::wrapDegrees(190), -170);
    EXPECT_FLOAT_EQ(game::bot::wrapDegrees(-190), 170);
    // The range leaves out -180 and includes 180, so a half turn has one form.
    EXPECT_FLOAT_EQ(game::bot::wrapDegrees(-180), 180);
    EXPECT_FLOAT_EQ(game::bot::wrapDegrees(720), 0);
    EXPECT_FLOAT_EQ(game::bot::wrapDegrees(NAN), 0);
    // Across the half turn the error is the short way round.
    EXPECT_NEAR(game::bot::aimError({179, 0}, {-179, 0}), 2, 1e-3f);
}

// The goal is 90 degrees away, so a zero result comes from the unusable sensitivity or time, not
// from being on target.
TEST(BotLookControl, NoSensitivityOrNoTimeAsksForNothing) {
    game::bot::LookControl c;
    game::bot::LookResponse r;
    r.sensitivity = 0;
    EXPECT_EQ(c.pixelsFor({0, 0}, {90, 10}, 0.02f, r), Vec2(0));
    r.sensitivity = 6.8f;
    EXPECT_EQ(c.pixelsFor({0, 0}, {90, 10}, 0, r), Vec2(0));
    r.sensitivity = NAN;
    EXPECT_EQ(c.pixelsFor({0, 0}, {90, 10}, 0.02f, r), Vec2(0));
}

class BotLookOnTheController : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        floor();
        makePlayer();
        t->mouseSensitivity = 6.8f;
        settle();
    }

    // Read from the live controller on each call, so a test that changes sensitivity or inversion
    // is followed. Both sets the two flags together.
    game::bot::LookResponse response() const {
        game::bot::LookResponse r;
        r.sensitivity = t->mouseSensitivity;
        r.padSecondsPerPixel = kits::TouchPad::kSecondsPerPixel;
        r.invertX = t->mouseInputInversion == game::InvertMouseInput::X ||
                    t->mouseInputInversion == game::InvertMouseInput::Both;
        r.invertY = t->mouseInputInversion == game::InvertMouseInput::Y ||
                    t->mouseInputInversion == game::InvertMouseInput::Both;
        return r;
    }

    // Turns toward `point` for `frames` physics-step frames; returns the largest error seen
    // on the far side of the goal (an overshoot), and leaves the final error in `last`.
    float turnToward(Vec3 point, int frames, float& last) {
        // A fresh control for each turn carries nothing over from the one before.
        game::bot::LookControl control;
        float overshoot = 0;
        float startYawSign = 0, startPitchSign = 0;
        for (int i = 0; i < frames; ++i) {
            const auto& camT = cam->object().transform();
            ViewAngles want = game::bot::anglesToward(camT.position(), point);
            ViewAngles now = game::bot::viewOf(camT);
            // Yaw takes the short way round; pitch stays between straight down and straight up, so
            // the plain difference is enough.
            float ey = game::bot::wrapDegrees(want.yaw - now.yaw), ep = want.pitch - now.pitch;
            // The first error tells which side the turn starts from; a later error of the opposite
            // sign lies past the goal. Starting at 90 and later reading -1.5 records an overshoot
            // of 1.5.
            if (i == 0) {
                startYawSign = ey > 0 ? 1.0f : -1.0f;
                startPitchSign = ep > 0 ? 1.0f : -1.0f;
            }
            if (ey * startYawSign < 0) overshoot = std::max(overshoot, std::abs(ey));
            if (ep * startPitchSign < 0) overshoot = std::max(overshoot, std::abs(ep));
            // The pad movement goes in before step(), so the controller has it when the frame
            // runs.
            pad->addScriptMovement(control.pixelsFor(now, want, 0.02f, response()));
            step();
        }
        // The loop measures before each step, so the result of the last one is read here.
        const auto& camT = cam->object().transform();
        last = game::bot::aimError(game::bot::viewOf(camT), game::bot::anglesToward(camT.position(), point));
        return overshoot;
    }
};

TEST_F(BotLookOnTheController, SettlesOnPointsAllRoundWithoutSwingingPast) {
    struct Case {
        const char* what;
        Vec3 offset;  // from the eye
    } cases[] = {
        {"ahead and low, like a key on a table", {0.3f, -0.7f, 2.5f}},
        {"to the right", {4, 0, 0}},
        {"to the left and up", {-3, 1.5f, 1}},
        {"behind, past the half turn", {-0.2f, 0, -4}},
        {"steeply below", {0.2f, -3, 0.8f}},
    };
    // The cases share one player, so each turn starts from the view the last one left. Offsets are
    // along the world axes, not relative to that view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 eye = cam->object().transform().position();
        float last = 0;
        float overshoot = turnToward(eye + c.offset, 60, last);
        EXPECT_LT(last, 0.5f);
        EXPECT_LT(overshoot, 2.0f);
    }
}

TEST_F(BotLookOnTheController, FollowsTheSettingsThatChangeTheResponse) {
    // A player who chose inverted axes and a low sensitivity still gets there.
    t->mouseInputInversion = game::InvertMouseInput::Both;
    t->mouseSensitivity = 2.5f;
    Vec3 eye = cam->object().transform().position();
    float last = 0;
    // The low sensitivity gets more time: 90 frames of 0.02 s make 1.8 s, against 1.2 s for the 60
    // frames above.
    float overshoot = turnToward(eye + Vec3(3, -1, -2), 90, last);
    EXPECT_LT(last, 0.5f);
    EXPECT_LT(overshoot, 2.0f);
}

TEST_F(BotLookOnTheController, APausedControllerIgnoresThePadAndTheViewStays) {
    t->controllerPauseState = true;
    Vec3 eye = cam->object().transform().position();
    ViewAngles before = game::bot::viewOf(cam->object().transform());
    float last = 0;
    turnToward(eye + Vec3(4, 0, 0), 20, last);
    // Compares the view with the one before the turn, not with the goal, which must stay out of
    // reach here.
    EXPECT_LT(game::bot::aimError(game::bot::viewOf(cam->object().transform()), before), 0.01f);
}

}  // namespace
