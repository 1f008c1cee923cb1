// The controller's head bob, landing spring, footstep / landing / take-off sounds and camera shake.
#include <algorithm>
#include <cmath>

#include "PlayerFixture.h"

namespace playertest {
namespace {

using engine::Vec3;

// Walks, jumps and drops the controller on a flat floor and checks what that does to the head
// joint, the started sounds and the camera. The fixture lets the body settle and then empties the
// sound record, so the first landing is not counted. Tests steer with the joystick and a jump tap,
// or set previousGrounded to false, which makes the next step take the landing path without a
// jump. Surface clips are chosen from lists held by the controller, which the tests fill and empty
// directly.
class HeadMotion : public PlayerWorld {
protected:
    engine::SceneObject* ground = nullptr;
    void SetUp() override {
        PlayerWorld::SetUp();
        ground = &floor();
        makePlayer();
        t->footStepSounds = {clip("a"), clip("b"), clip("c")};
        t->jumpSound = clip("jump");
        t->landSound = clip("land");
        settle();
        soundsPlayed();
    }
    void walk(double s) {
        stick->setScriptValue({0, 1});
        seconds(s);
    }
    // A take-off at 5 units a second under 9.81 gravity is in the air for about 2 × 5 / 9.81 =
    // 1.02 s, so 1.5 s includes the landing.
    void jumpAndLand() {
        e.input().tapButton("Jump");
        seconds(1.5);
    }
    // An empty list passes, so the tests that call this also check how many sounds were played.
    static bool allIn(const std::vector<std::string>& got, std::vector<std::string> allowed) {
        return std::all_of(got.begin(), got.end(),
                           [&](const std::string& n) { return std::find(allowed.begin(), allowed.end(), n) != allowed.end(); });
    }
};

TEST_F(HeadMotion, BobFadesInWhileWalkingAndOutWhenStopping) {
    seconds(1);
    EXPECT_FLOAT_EQ(t->headbobFade, 0);
    // The fixture puts the joint at 0.8; the controller has since moved it to half the capsule
    // height, 2 / 2 = 1.
    EXPECT_NEAR(headObj->transform().localPosition().y, 1.0f, 1e-3f) << "at rest on half the capsule";
    walk(0.5);
    // Half a second is 25 steps, so the fade rises by about 0.9 a second and one more second is
    // enough to reach its top value of 1.
    EXPECT_NEAR(t->headbobFade, 0.45f, 0.06f);
    walk(1);
    EXPECT_FLOAT_EQ(t->headbobFade, 1);
    EXPECT_GT(t->headbobCycle, 1);
    float cycle = t->headbobCycle;

    stick->setScriptValue({0, 0});
    // Fading out is much quicker than fading in: four steps are 0.08 s.
    step(4);  // the velocity reaches zero, then two steps of fading
    EXPECT_FLOAT_EQ(t->headbobFade, 0);
    seconds(1);
    // The cycle was read before the stick was let go, so the tolerance covers the last step in
    // which the body still moved.
    EXPECT_NEAR(t->headbobCycle, cycle, 0.05f) << "standing still does not advance the cycle";
    EXPECT_NEAR(glm::length(headObj->transform().localPosition() - Vec3(0, 1, 0)), 0, 2e-3f);
}

TEST_F(HeadMotion, StaticFootstepsFollowTheCycleAndLeaveTheListAlone) {
    walk(3);
    auto played = soundsPlayed();
    // A range instead of an exact count, because the steps follow the bob cycle and not a fixed
    // timer.
    EXPECT_GE(played.size(), 5u);
    EXPECT_LE(played.size(), 8u);
    EXPECT_TRUE(allIn(played, {"a", "b", "c"}));
    EXPECT_EQ(t->footStepSounds[0]->name, "a");
    EXPECT_EQ(t->footStepSounds[2]->name, "c");
    auto* dev = dynamic_cast<engine::SilentAudioDevice*>(&e.system<engine::AudioSystem>().device());
    // The device gets a volume of 0.5, which corresponds to a Volume of 5.
    EXPECT_FLOAT_EQ(dev->voices().back().start.volume, 0.5f) << "Volume / 10";
}

TEST_F(HeadMotion, StaticTakeOffAndLanding) {
    jumpAndLand();
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"jump", "land"}));
    // The next step is due half a cycle unit after the landing, so a footstep does not sound on
    // top of it.
    EXPECT_NEAR(t->nextStepTime, t->headbobCycle + 0.5f, 1e-5f) << "the landing pushes the next step on";
}

TEST_F(HeadMotion, LandingDipsTheHeadAndTheSpringSettlesToZero) {
    // The body rests at height 1, so this is a fall of 1.5, lasting about 0.55 s. The 60 steps
    // below cover 1.2 s, enough for the fall and the dip after it.
    rb->setPosition({0, 2.5f, 0});
    float lowest = 10, tilt = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        lowest = std::min(lowest, t->springPosition);
        // A small negative pitch can be read back as nearly 360 degrees; wrapping it first keeps
        // the maximum meaningful.
        tilt = std::max(tilt, std::fabs(engine::wrapAngle(headObj->transform().localEulerAngles().x)));
    }
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(tilt, 0.5f);
    seconds(2);
    // The comparison is exact: a spring that merely decays would stay slightly off zero, so it has
    // to be brought to rest at 0.
    EXPECT_EQ(t->springPosition, 0);
    EXPECT_EQ(t->springVelocity, 0);
}

TEST_F(HeadMotion, NothingPlaysWithSoundsOff) {
    t->enableAudioSFX = false;
    walk(2);
    jumpAndLand();
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(HeadMotion, DynamicWithoutGroundBelowPlaysThePlainSoundsAndKeepsTheList) {
    // The floor still carries the body, as the walk and the landing show; just the surface lookup
    // finds nothing.
    ground->setLayer(engine::LayerMask::kIgnoreRaycastLayer);  // the downward ray misses it
    t->fsmode = game::FSMode::Dynamic;
    walk(5);
    auto played = soundsPlayed();
    ASSERT_GE(played.size(), 8u);
    EXPECT_TRUE(allIn(played, {"a", "b", "c"}));
    // With at least eight steps, hearing nothing but "a" would mean the choice had collapsed to
    // the first clip.
    EXPECT_GT(std::count_if(played.begin(), played.end(), [](auto& n) { return n != "a"; }), 0);
    ASSERT_EQ(t->footStepSounds.size(), 3u);
    EXPECT_EQ(t->footStepSounds[1]->name, "b") << "the list is not overwritten with its first clip";
    EXPECT_EQ(t->footStepSounds[2]->name, "c");
    stick->setScriptValue({0, 0});
    // Lets the walk end and drops its last footsteps, so the pair below holds the jump and the
    // landing alone.
    seconds(0.5);
    soundsPlayed();
    jumpAndLand();
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"jump", "land"}));
}

TEST_F(HeadMotion, DynamicPhysicsMaterialPicksTheSurfaceClips) {
    auto grass = std::make_shared<engine::PhysicsMaterial>("Grass", 0.6f, 0.6f);
    ground->getComponent<engine::BoxCollider>()->material = grass;
    t->fsmode = game::FSMode::Dynamic;
    // The same material is on the floor's collider and in the grass list; this match is what
    // selects the grass clips.
    t->dynamicFootstep.grassPhysMat = {grass};
    t->dynamicFootstep.grassClipSet = {clip("g1"), clip("g2")};
    walk(2);
    auto played = soundsPlayed();
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(allIn(played, {"g1", "g2"}));
    EXPECT_EQ(t->dynamicFootstep.currentClipSet.size(), 2u);
    stick->setScriptValue({0, 0});
    seconds(0.5);
    soundsPlayed();
    jumpAndLand();
    played = soundsPlayed();
    EXPECT_EQ(played.size(), 2u) << "take-off and landing from the surface's set";
    EXPECT_TRUE(allIn(played, {"g1", "g2"}));
}

// One material is listed in all seven categories, so the search order alone decides which clip
// plays. Once wood has sounded, its clips are cleared and the next landing must find grass, and so
// on down to custom.
TEST_F(HeadMotion, DynamicCategoriesAreTriedInOrder) {
    auto mat = std::make_shared<engine::PhysicsMaterial>("Everything", 0.6f, 0.6f);
    ground->getComponent<engine::BoxCollider>()->material = mat;
    t->fsmode = game::FSMode::Dynamic;
    game::DynamicFootStep& d = t->dynamicFootstep;
    // Holds pointers into the controller's own lists, so filling or clearing them here changes
    // what its next landing finds.
    struct Category {
        std::vector<std::shared_ptr<engine::PhysicsMaterial>>* mats;
        std::vector<engine::AudioClipPtr>* clips;
        const char* name;
    };
    std::vector<Category> order{{&d.woodPhysMat, &d.woodClipSet, "wood"},
                                {&d.grassPhysMat, &d.grassClipSet, "grass"},
                                {&d.metalAndGlassPhysMat, &d.metalAndGlassClipSet, "metal"},
                                {&d.rockAndConcretePhysMat, &d.rockAndConcreteClipSet, "rock"},
                                {&d.dirtAndGravelPhysMat, &d.dirtAndGravelClipSet, "dirt"},
                                {&d.mudPhysMat, &d.mudClipSet, "mud"},
                                {&d.customPhysMat, &d.customClipSet, "custom"}};
    for (auto& c : order) {
        *c.mats = {mat};
        *c.clips = {clip(c.name)};
    }
    for (auto& c : order) {
        t->previousGrounded = false;  // the next step is a landing
        step();
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{c.name});
        c.clips->clear();  // an empty clip set passes on to the next category
    }
    t->previousGrounded = false;
    step();
    auto played = soundsPlayed();  // no category left: the plain list
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(allIn(played, {"a", "b", "c"}));
}

TEST_F(HeadMotion, DynamicRenderMaterialByName) {
    auto& rm = ground->addComponent<game::RenderMaterial>();
    rm.materialName = "Planks";
    t->fsmode = game::FSMode::Dynamic;
    t->dynamicFootstep.materialMode = game::matMode::Material;
    t->dynamicFootstep.woodMat = {"Planks"};
    t->dynamicFootstep.woodClipSet = {clip("wood")};
    step();
    t->previousGrounded = false;
    step();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"wood"});

    rm.materialName = "Unlisted";  // a surface of no category: the plain list
    t->previousGrounded = false;
    step();
    auto played = soundsPlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(allIn(played, {"a", "b", "c"}));
}

// A floor with no RenderMaterial is not the same as one with an unlisted name: the latter falls
// back to the plain list, while here the set chosen earlier stays in use.
TEST_F(HeadMotion, DynamicRenderModeWithoutRenderMaterialKeepsThePreviousSet) {
    t->fsmode = game::FSMode::Dynamic;
    t->dynamicFootstep.materialMode = game::matMode::Material;
    t->dynamicFootstep.currentClipSet = {clip("previous")};
    t->previousGrounded = false;
    step();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"previous"});
}

TEST_F(HeadMotion, CameraShakeMovesOnlyDownAndLeftAndEndsAtItsStart) {
    cam->object().transform().setLocalPosition({0, 0.1f, 0});
    // The shake returns to this stored position, so it has to agree with where the camera was just
    // placed.
    t->cameraStartingPosition = {0, 0.1f, 0};
    t->enableCameraShake = true;
    // The shake lasts 0.5 s, or 25 frames; the 60 frames below run well past its end so that the
    // final position can be checked.
    e.startSequence(*t, t->CameraShake(0.5f, 0.05f));
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        e.runFrame(0.02);
        Vec3 p = cam->object().transform().localPosition();
        EXPECT_LE(p.x, 1e-6f);
        EXPECT_LE(p.y, 0.1f + 1e-6f);
        EXPECT_FLOAT_EQ(p.z, 0);
        moved = moved || p != t->cameraStartingPosition;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(cam->object().transform().localPosition(), t->cameraStartingPosition);

    // Switched off, the shake puts the camera back at once.
    t->enableCameraShake = false;
    // Far from the stored start on all three axes, so the return shows after two frames although
    // the requested shake lasts 5 s.
    cam->object().transform().setLocalPosition({1, 1, 1});
    e.startSequence(*t, t->CameraShake(5, 0.05f));
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_EQ(cam->object().transform().localPosition(), t->cameraStartingPosition);
}

}  // namespace
}  // namespace playertest
