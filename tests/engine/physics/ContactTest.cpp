// Trigger entries and collision contacts as behaviours hear them after each step.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class ContactTest : public PhysicsFixture {
protected:
    // An upright capsule body (radius 0.5, height 2) that cannot tip over.
    engine::SceneObject& capsuleBody(Vec3 pos) {
        auto& o = object("Player", pos);
        auto& c = o.addComponent<engine::CapsuleCollider>();
        c.radius = 0.5f;
        // The height includes the round ends, so a standing capsule has its centre 1 above the
        // floor.
        c.height = 2;
        auto& rb = o.addComponent<engine::RigidBody>();
        rb.constraints = engine::kFreezeRotation;
        o.addComponent<Listener>();
        return o;
    }
};

TEST_F(ContactTest, TriggerHearsEachEntryOnce) {
    auto& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto& inVolume = volume.object().addComponent<Listener>();
    box("Pillar", {0, 0, 0.5f}, {0.5f, 4, 0.5f});  // static, overlaps the volume: not an entry
    auto& mover = object("Mover", {0, 0, -5});
    mover.addComponent<engine::SphereCollider>().radius = 0.25f;
    // A kinematic body does not fall, so its position is just what walk sets.
    mover.addComponent<engine::RigidBody>().isKinematic = true;
    auto& inMover = mover.addComponent<Listener>();

    // Moves 5 m in jumps of 0.25 m with a step after each, short enough not to skip the volume,
    // which is 2 m deep. The first position repeats the end of the walk before, so the path has no
    // gap.
    auto walk = [&](float fromZ, float toZ) {
        for (int i = 0; i <= 20; ++i) {
            mover.transform().setPosition({0, 0, fromZ + (toZ - fromZ) * float(i) / 20});
            steps(1);
        }
    };
    walk(-5, 0);   // in, and it stays inside for a while
    steps(10);
    EXPECT_EQ(inVolume.count("trigger"), 1);
    EXPECT_EQ(inVolume.count("trigger", "Mover"), 1);
    EXPECT_EQ(inMover.count("trigger", "Volume"), 1) << "the entering object hears it too";
    walk(0, 5);    // out
    walk(5, 0);    // and in again
    // The count is two because leaving ends the first stay; without that, the second walk in would
    // not be a new entry.
    EXPECT_EQ(inVolume.count("trigger"), 2);
    EXPECT_EQ(inVolume.count("begin") + inVolume.count("persist"), 0) << "triggers have no contacts";
}

TEST_F(ContactTest, CapsuleOnAFloorTouchesWithUpwardNormalsAtItsBottom) {
    auto& fl = floor();
    auto& heardByFloor = fl.object().addComponent<Listener>();
    auto& player = capsuleBody({0, 1.5f, 0});
    auto& heard = *player.getComponent<Listener>();
    // Two seconds, enough to drop half a metre and come to rest.
    steps(100);

    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.03f);
    EXPECT_EQ(heard.count("begin", "Floor"), 1);
    // The step of landing is not known in advance, so the test checks the growth over ten steps
    // and not a total.
    int persists = heard.count("persist", "Floor");
    steps(10);
    EXPECT_EQ(heard.count("persist", "Floor"), persists + 10) << "once per step while touching";
    // Without this the loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(heard.heard.back().contacts.empty());
    for (auto& c : heard.heard.back().contacts) {
        EXPECT_NEAR(c.normal.x, 0, 1e-3);
        EXPECT_NEAR(c.normal.y, 1, 1e-3);
        EXPECT_NEAR(c.normal.z, 0, 1e-3);
        EXPECT_NEAR(c.point.y, 0, 0.03f);
        // The limit lies 0.525 below the centre, while the lower round end starts at 0.5 below it,
        // so the contact has to be on that end.
        EXPECT_LT(c.point.y, player.transform().position().y - (1.0f - 0.5f * 0.95f));
    }
    ASSERT_FALSE(heardByFloor.heard.empty());
    EXPECT_EQ(heardByFloor.heard.back().other, "Player");
    // This must be read before the player is lifted, since the last record would then be the end
    // of the contact.
    EXPECT_NEAR(heardByFloor.heard.back().contacts.at(0).normal.y, -1, 1e-3) << "toward the floor itself";

    player.transform().setPosition({0, 5, 0});  // lifted clear
    steps(1);
    EXPECT_EQ(heard.count("end", "Floor"), 1);
}

TEST_F(ContactTest, CapsulePushedAgainstAWallGetsNormalsAwayFromTheWall) {
    floor();
    box("Wall", {2.5f, 1.5f, 0}, {1, 3, 10});  // face at x = 2
    auto& player = capsuleBody({0, 1.0f, 0});
    auto& rb = *player.getComponent<engine::RigidBody>();
    auto& heard = *player.getComponent<Listener>();
    // At 0.06 m per step the 1.5 m to the wall take about 25 steps; the rest press against it. The
    // speed along x is set each time because the wall takes it away, and y is passed through so
    // that gravity still acts.
    for (int i = 0; i < 100; ++i) {
        rb.setVelocity({3, rb.velocity().y, 0});
        steps(1);
    }
    EXPECT_NEAR(player.transform().position().x, 1.5f, 0.05f) << "stopped by the wall";
    EXPECT_EQ(heard.count("begin", "Wall"), 1);
    // Floor and wall records are mixed in one list, so the search keeps the latest one for the
    // wall. The pointer stays valid because no step runs after this and the list no longer grows.
    const Listener::Heard* last = nullptr;
    for (auto& h : heard.heard)
        if (h.other == "Wall" && h.kind == "persist") last = &h;
    ASSERT_TRUE(last);
    for (auto& c : last->contacts) {
        EXPECT_NEAR(c.normal.x, -1, 1e-3);
        EXPECT_NEAR(c.normal.y, 0, 1e-3);
        EXPECT_NEAR(c.point.x, 2, 0.05f);
    }
}

TEST_F(ContactTest, AFailingListenerDoesNotStopTheOthers) {
    struct Thrower : engine::Component {
        static void describe(engine::TypeInfo<Thrower>&) {}
        void onCollisionBegin(const engine::Collision&) override { throw std::runtime_error("boom"); }
    };
    types.add<Thrower>("Thrower");
    engine::LogCapture log(eng->log());
    floor();
    auto& player = object("Player", {0, 1.02f, 0});
    player.addComponent<engine::SphereCollider>().radius = 1;
    player.addComponent<engine::RigidBody>();
    // Added before the Listener, so if components are notified in the order they were added, the
    // exception comes first and the Listener shows that the round went on.
    player.addComponent<Thrower>();
    auto& heard = player.addComponent<Listener>();
    steps(20);
    EXPECT_EQ(heard.count("begin", "Floor"), 1);
    EXPECT_TRUE(log.contains("onCollisionBegin failed: boom"));
}

}  // namespace
}  // namespace physics_test
