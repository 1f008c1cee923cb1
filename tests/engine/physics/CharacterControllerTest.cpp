// Collide-and-slide: walls, steps, grounding, velocity.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    void SetUp() override {
        floor();
        auto& o = object("Player", {0, 1.0f + 0.08f, 0});  // standing, a skin above the floor
        cc = &o.addComponent<engine::CharacterController>();
        cc->radius = 0.5f;
        cc->height = 2;
        cc->stepOffset = 0.3f;
        steps(1);
    }
    // A frame's worth of walking: dt of a 50 Hz frame, with a little gravity as callers add.
    void walk(Vec3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->move(perFrame + Vec3(0, -0.02f, 0));
            steps(1);
        }
    }
    Vec3 pos() const { return cc->object().transform().position(); }
    engine::CharacterController* cc = nullptr;
};

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksInto) {
    box("Wall", {2.5f, 1.5f, 0}, {1, 3, 40});  // face at x = 2
    walk({0.1f, 0, 0.1f}, 50);                 // 5 m toward the wall and 5 m along it
    EXPECT_LT(pos().x, 2 - 0.5f + 1e-3f) << "never inside the wall";
    EXPECT_GT(pos().x, 1.3f);
    EXPECT_GT(pos().z, 4.5f) << "kept going along the wall";
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(pos().y, 1.08f, 0.03f);
}

TEST_F(CharacterControllerTest, ClimbsAStepButNotAWall) {
    box("Step", {0, 0.125f, 3}, {4, 0.25f, 2});   // 0.25 high, from z = 2 to 4
    box("Ledge", {0, 0.3f, 8}, {4, 0.6f, 2});    // 0.6 high, from z = 7 to 9
    walk({0, 0, 0.05f}, 60);                      // to z = 3
    EXPECT_NEAR(pos().z, 3, 0.05f);
    EXPECT_NEAR(pos().y, 1.08f + 0.25f, 0.05f) << "on the step";
    EXPECT_TRUE(cc->isGrounded());
    walk({0, 0, 0.05f}, 100);                     // toward the ledge
    EXPECT_LT(pos().z, 7 - 0.5f + 1e-3f) << "the ledge is too high to climb";
    EXPECT_NEAR(pos().y, 1.08f, 0.05f);
}

TEST_F(CharacterControllerTest, ReportsVelocityAndLosesGroundWhenLifted) {
    cc->move({0.1f, 0, 0});
    EXPECT_NEAR(cc->velocity().x, 0.1f / eng->clock().deltaTime(), 0.05f);
    EXPECT_TRUE(cc->isGrounded());
    cc->move({0, 2, 0});
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(pos().y, 3.08f, 1e-3);
    cc->move({0, -5, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(pos().y, 1.08f, 0.03f) << "stopped on the floor";
    auto hit = phys->raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc) << "rays see the controller where it moved";
}

}  // namespace
}  // namespace physics_test
