// The character-controller player's walk, look, camera bob and footsteps; the mover and the
// layout diagnostic.
#include <cmath>

#include "PlayerFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/HeadBobController.h"
#include "game/player/Movement.h"
#include "game/player/NewBehaviourScript.h"
#include "game/player/PlayerFootstepSounds.h"
#include "game/player/PlayerMovement.h"

namespace playertest {
namespace {

using engine::Vec3;

// Tests the simpler player parts built around a character controller: walking and looking, camera
// bob and footsteps, followed by a constant mover and a script that logs a panel's corners. The
// fixture brings the body down to the floor with one explicit move and keeps its rest height for
// later placement. Bob and footsteps react to the velocity of the controller's last move, so their
// tests make one frame's move by hand and then run a frame. The last two tests need no body and
// use the plain world.
class CharacterBody : public World {
protected:
    engine::SceneObject* body = nullptr;
    engine::SceneObject* camObj = nullptr;
    engine::CharacterController* cc = nullptr;
    void SetUp() override {
        World::SetUp();
        floor();
        body = &e.createObject("Body");
        body->transform().setPosition({0, 1.1f, 0});
        cc = &body->addComponent<engine::CharacterController>();
        camObj = &e.createObject("Camera", body);
        camObj->transform().setLocalPosition({0, 0.6f, 0});
        camObj->addComponent<engine::Camera>();
        e.runFrame(0.02);
        cc->move(Vec3(0, -0.5f, 0));  // comes to rest on the floor
        restY = body->transform().position().y;
    }
    float restY = 0;
};

TEST_F(CharacterBody, PlayerMovementWalksAndLooksWithTheFactorTwo) {
    auto& m = body->addComponent<game::PlayerMovement>();
    e.runFrame(0.02);
    // Neither field is assigned by the test: the component has to find the controller and the
    // camera itself during its first frame.
    ASSERT_TRUE(m._charController);
    ASSERT_TRUE(m._camera);
    e.input().setAxis("Mouse Y", 1);
    e.input().setAxis("Mouse X", 1);
    e.runFrame(0.02);  // smoothed axes: 3 × 0.02 = 0.06
    // The turn is 2 × 0.06 × 450 × 0.02 = 1.08 degrees. Looking up lowers xRotation, while looking
    // right raises the yaw.
    EXPECT_NEAR(m.xRotation, -2 * 0.06f * 450 * 0.02f, 1e-3f);
    EXPECT_NEAR(engine::wrapAngle(body->transform().eulerAngles().y), 2 * 0.06f * 450 * 0.02f, 1e-3f);
    // At full axis value the pitch moves 2 × 450 × 0.02 = 18 degrees a frame, so 200 frames push
    // far beyond the limit.
    for (int i = 0; i < 200; ++i) e.runFrame(0.02);
    EXPECT_FLOAT_EQ(m.xRotation, -90) << "clamped to the lowest view";

    e.input().setAxis("Mouse X", 0);
    e.input().setAxis("Mouse Y", 0);
    e.input().setAxis("Vertical", 1);
    for (int i = 0; i < 60; ++i) e.runFrame(0.02);
    // The body has turned many times by now, so the distance covered is measured and not a
    // direction.
    float moved = glm::length(body->transform().position() - Vec3(0, 1.1f, 0));
    EXPECT_GT(moved, 4);
}

TEST_F(CharacterBody, PlayerMovementWithoutAControllerSaysSo) {
    auto& other = e.createObject("NoController");
    other.addComponent<game::PlayerMovement>();
    // The capture has to exist before the first frame, because the message is written during it.
    engine::LogCapture log(e.log());
    e.runFrame(0.02);
    EXPECT_EQ(log.count("No Character Controller attached to Player"), 1);
}

TEST_F(CharacterBody, HeadBobOnlyAtWalkingSpeedOnTheGround) {
    auto& bob = body->addComponent<game::HeadBobController>();
    bob._camera = camObj;
    struct Case { float speed; bool grounded; bool bobs; };
    // The first two cases bracket the walking threshold between 2.9 and 3.5. The third repeats 3.5
    // at height 5, where speed alone must not start the bob.
    const Case cases[] = {{2.9f, true, false}, {3.5f, true, true}, {3.5f, false, false}};
    for (const Case& c : cases) {
        body->transform().setPosition({0, c.grounded ? restY : 5.0f, 0});
        e.runFrame(0.02);
        // The frame just run may have shifted the camera, so it goes back to its rest position
        // before the measured one.
        camObj->transform().setLocalPosition({0, 0.6f, 0});
        Vec3 before = camObj->transform().localPosition();
        // One frame's move at that speed, then the bob of the next frame.
        cc->move(Vec3(0, c.grounded ? -0.01f : 0, c.speed * 0.02f));
        // The grounded cases include a slight downward part that presses the body onto the floor;
        // the airborne one moves level. If this fails, the case itself was not set up.
        ASSERT_EQ(cc->isGrounded(), c.grounded) << c.speed;
        e.runFrame(0.02);
        Vec3 after = camObj->transform().localPosition();
        EXPECT_EQ(glm::length(after - before) > 1e-4f, c.bobs) << c.speed << " grounded " << c.grounded;
    }
    // The start position was taken on the first frame and must not follow the bobbing camera.
    EXPECT_EQ(bob._startPos, Vec3(0, 0.6f, 0));
}

TEST_F(CharacterBody, HeadBobEasesBackAndAimsAhead) {
    auto& bob = body->addComponent<game::HeadBobController>();
    bob._camera = camObj;
    e.runFrame(0.02);
    camObj->transform().setLocalPosition({0.1f, 0.6f, 0});
    // The body stands still, so the camera just eases back. The blend equals the frame time: 0.5
    // removes half of the 0.1 offset.
    e.runFrame(0.5);
    EXPECT_NEAR(camObj->transform().localPosition().x, 0.05f, 1e-4f) << "half of the offset in a 0.5 s frame";
    // These are quaternion parts, not degrees. With x and z at zero the camera can be turned about
    // the vertical at most, so it looks level.
    EXPECT_NEAR(camObj->transform().rotation().x, 0, 1e-4f);
    EXPECT_NEAR(camObj->transform().rotation().z, 0, 1e-4f);
}

TEST_F(CharacterBody, FootstepsAboveFourUnitsPerSecondOverGround) {
    auto& src = body->addComponent<engine::AudioSource>();
    src.playOnAwake = false;
    auto& steps = body->addComponent<game::PlayerFootstepSounds>();
    steps._footstepSound = &src;
    steps._characterController = cc;
    steps._footstepClip = {clip("s1"), clip("s2")};
    // With equal limits, the volume picked between them can be nothing but 0.7.
    steps.volumeMin = steps.volumeMax = 0.7f;
    steps.groundLayerMask = engine::LayerMask::all();
    e.runFrame(0.02);
    soundsPlayed();
    struct Case { float speed; bool plays; };
    const Case cases[] = {{3.95f, false}, {4.05f, true}};
    for (const Case& c : cases) {
        // A source that is still playing holds back the next step, so each case starts with a
        // silent one.
        src.stop();
        // The two cases move 0.079 and 0.081 units in a 0.02 s frame, just either side of 4 units
        // a second.
        cc->move(Vec3(0, 0, c.speed * 0.02f));  // the full 3-D speed counts, so no vertical part
        ASSERT_GT(glm::length(cc->velocity()), 0);
        float speed = glm::length(cc->velocity());
        e.runFrame(0.02);
        bool played = !soundsPlayed().empty();
        // Compares with the measured speed first, then with the case's own expectation, which
        // tells a wrong threshold from a move that was cut short.
        EXPECT_EQ(played, speed > 4) << speed;
        EXPECT_EQ(played, c.plays) << c.speed << " measured " << speed;
    }
    EXPECT_FLOAT_EQ(src.volume, 0.7f);
    // While a step plays no other starts; and nothing plays high above the ground.
    cc->move(Vec3(0, -0.02f, 0.1f));
    // 0.1 units in 0.02 s is 5 a second, fast enough for a step; the 0.05 s clip started one frame
    // ago is what prevents it.
    e.runFrame(0.02);
    EXPECT_TRUE(soundsPlayed().empty());
    src.stop();
    body->transform().setPosition({0, 9, 0});
    cc->move(Vec3(0, 0, 0.2f));
    // At 10 units a second and with the source stopped, the missing ground is the one thing left
    // to keep it silent.
    e.runFrame(0.02);
    EXPECT_TRUE(soundsPlayed().empty());
    // An empty clip list plays nothing and does not fail.
    body->transform().setPosition({0, restY, 0});
    steps._footstepClip.clear();
    engine::LogCapture log(e.log());
    cc->move(Vec3(0, -0.02f, 0.2f));
    e.runFrame(0.02);
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(World, MovementMovesAtItsVelocity) {
    auto& o = e.createObject("Mover");
    o.addComponent<game::Movement>().movementVector = {1, 0, -2};
    // 50 frames of 0.02 s make one second, so the displacement equals the movement vector.
    for (int i = 0; i < 50; ++i) e.runFrame(0.02);
    Vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
}

TEST_F(World, NewBehaviourScriptLogsTheFourCorners) {
    auto& canvasObj = e.createObject("Canvas");
    canvasObj.addComponent<engine::Canvas>();
    auto& o = e.createObject("Panel", &canvasObj);
    auto& rect = engine::RectTransform::ensure(o);
    // With anchors and pivot at the lower left, the first corner is the anchored position itself
    // and the opposite one is (10 + 100.26, 20 + 50), logged as 110.3 and 70.0.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {10, 20};
    rect.sizeDelta = {100.26f, 50};
    o.addComponent<game::NewBehaviourScript>();
    engine::LogCapture log(e.log());
    e.runFrame(0.02);
    // Two frames run but four lines are expected in all: the corners are logged once, not on each
    // frame.
    e.runFrame(0.02);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"(10.0, 20.0, 0.0)", "(10.0, 70.0, 0.0)",
                                                     "(110.3, 70.0, 0.0)", "(110.3, 20.0, 0.0)"}));
}

}  // namespace
}  // namespace playertest
