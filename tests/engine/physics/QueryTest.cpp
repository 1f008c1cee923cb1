// Ray casts and sphere overlaps: masks, trigger handling, the length limit, switched-off colliders.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::TriggerMode;

class QueryTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // Along +z from the origin: faces at z = 1.5 (layer 2), 2.5 (trigger), 3.5 (layer 8), 5 (wall).
        box("IgnoredLayer", {0, 0, 2}, {1, 1, 1}, LayerMask::kIgnoreRaycastLayer);
        box("Volume", {0, 0, 3}, {1, 1, 1}, 0, true);
        box("Layer8", {0, 0, 4}, {1, 1, 1}, 8);
        box("Wall", {0, 0, 5.5f}, {1, 1, 1});
        // Brings the boxes into the physics world; without a step the queries below would have
        // nothing to hit.
        steps(1);
    }
};

TEST_F(QueryTest, RayHitsTheClosestColliderItsMaskAndTriggerModeAllow) {
    struct Case {
        const char* what;
        LayerMask mask;
        TriggerMode triggers;
        float length;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The rows peel the line of boxes from the front: the default mask passes the box at 1.5 and
    // stops at the trigger at 2.5, ignoring triggers moves the hit to 3.5, and layer 0 alone
    // leaves the wall at 5. The length limit is inclusive, so 5.0 still hits and 4.99 does not.
    const Case cases[] = {
        {"default mask sees triggers", LayerMask::defaultRaycast(), TriggerMode::Collide, 10, "Volume", 2.5f},
        {"default mask past triggers", LayerMask::defaultRaycast(), TriggerMode::Ignore, 10, "Layer8", 3.5f},
        {"every layer", LayerMask::all(), TriggerMode::Collide, 10, "IgnoredLayer", 1.5f},
        {"one layer", LayerMask::only(0), TriggerMode::Ignore, 10, "Wall", 5.0f},
        {"hit at exactly the length", LayerMask::only(0), TriggerMode::Ignore, 5.0f, "Wall", 5.0f},
        {"just short of it", LayerMask::only(0), TriggerMode::Ignore, 4.99f, nullptr, 0},
        {"empty mask", LayerMask{0}, TriggerMode::Collide, 10, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = phys->raycast({0, 0, 0}, {0, 0, 1}, c.length, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        // A miss must end the test here, because the lines below read through the hit.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->object().name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3);
        // The ray starts at the origin and runs along z, so the hit's z equals the distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3);
    }
}

// A direction of zero length, a negative length and a NaN in the origin must each give an empty
// result.
TEST_F(QueryTest, BadRaysHitNothing) {
    EXPECT_FALSE(phys->raycast({0, 0, 0}, {0, 0, 0}, 10));
    EXPECT_FALSE(phys->raycast({0, 0, 0}, {0, 0, 1}, -1));
    EXPECT_FALSE(phys->raycast({0, 0, NAN}, {0, 0, 1}, 10));
    // The direction need not be unit length.
    auto hit = phys->raycast({0, 0, 0}, {0, 0, 7}, 10, LayerMask::only(0), TriggerMode::Ignore);
    ASSERT_TRUE(hit);
    // The distance is in world units and not in multiples of the direction, which would give 5 /
    // 7, about 0.71.
    EXPECT_NEAR(hit->distance, 5, 1e-3);
}

TEST_F(QueryTest, SwitchedOffCollidersLeaveTheWorldAndComeBack) {
    auto* wall = eng->find("Wall");
    // Layer 0 without triggers leaves the wall as the only candidate, so an empty result means
    // that the wall itself is gone.
    auto ray = [&] { return phys->raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::only(0), TriggerMode::Ignore); };
    wall->setActive(false);
    steps(1);
    EXPECT_FALSE(ray());
    wall->setActive(true);
    steps(1);
    ASSERT_TRUE(ray());
    // The object is active again at this point, so this checks the collider's own switch apart
    // from the object's.
    wall->getComponent<engine::BoxCollider>()->setEnabled(false);
    steps(1);
    EXPECT_FALSE(ray());
}

TEST_F(QueryTest, ALayerChangeFiltersTheNextQueryWithoutAStep) {
    auto* layer8 = eng->find("Layer8");
    auto firstOnLayer0 = [&] {
        auto hit = phys->raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::only(0), TriggerMode::Ignore);
        return hit ? hit->collider->object().name() : std::string("nothing");
    };
    auto onLayer8 = [&] { return phys->checkSphere({0, 0, 4}, 0.2f, LayerMask::only(8)); };
    // No step runs between a layer change and the queries after it. On layer 0 this box, with its
    // face at 3.5, hides the wall at 5.
    layer8->setLayer(0);
    EXPECT_EQ(firstOnLayer0(), "Layer8");
    EXPECT_FALSE(onLayer8());
    layer8->setLayer(8);
    EXPECT_EQ(firstOnLayer0(), "Wall");
    EXPECT_TRUE(onLayer8());
}

TEST_F(QueryTest, AColliderMarkedForDestructionLeavesTheWorldAtTheNextStep) {
    auto ray = [&] { return phys->raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::only(0), TriggerMode::Ignore); };
    ASSERT_TRUE(ray());
    // The object itself goes at the end of the frame; a step in between (a frame of several
    // steps) must not meet it.
    eng->destroy(*eng->find("Wall"));
    // Updates the physics world without running a frame, so the object marked for destruction has
    // not yet been removed by the frame's end.
    phys->sync();
    EXPECT_FALSE(ray());
}

// Each change moves the near face, and the ray measures it: 7.5 - 0.5 = 7 after the move, 7.5 -
// 1.5 = 6 with a depth of 3, and 8.5 - 1.5 = 7 once the centre shifts by 1.
TEST_F(QueryTest, StaticCollidersFollowTheirObjectSizeAndCentre) {
    auto* wall = eng->find("Wall");
    wall->transform().setPosition({0, 0, 7.5f});
    steps(1);
    auto hit = phys->raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::only(0), TriggerMode::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7, 1e-3);
    wall->getComponent<engine::BoxCollider>()->size = {1, 1, 3};
    steps(1);
    hit = phys->raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::only(0), TriggerMode::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6, 1e-3);
    wall->getComponent<engine::BoxCollider>()->center = {0, 0, 1};
    steps(1);
    hit = phys->raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::only(0), TriggerMode::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7, 1e-3);
}

TEST_F(QueryTest, CapsuleHeightChangesAtRunTime) {
    auto& o = object("Capsule", {10, 0, 0});
    auto& cap = o.addComponent<engine::CapsuleCollider>();
    cap.radius = 0.5f;
    cap.height = 2;
    steps(1);
    // Measures the top of the capsule with a ray straight down from y = 10: a distance of 9 means
    // a top at 1. At x = 10 none of the other boxes are in the way.
    auto top = [&] { return 10 - phys->raycast({10, 10, 0}, {0, -1, 0}, 20)->distance; };
    EXPECT_NEAR(top(), 1.0f, 1e-3);
    cap.height = 1.2f;
    // Unlike a layer change, a new height is not seen by queries until a step has run; then the
    // top is at 1.2 / 2 = 0.6.
    EXPECT_NEAR(top(), 1.0f, 1e-3) << "the world follows at the next step";
    steps(1);
    EXPECT_NEAR(top(), 0.6f, 1e-3);
}

TEST_F(QueryTest, OverlapSphereFindsEachTouchingColliderOnce) {
    auto names = [](const std::vector<engine::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->object().name());
        // Sorted so that the comparison does not depend on the order in which the overlaps are
        // found.
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    // The sphere spans z from 2.4 to 3.6 and so reaches 0.1 into the box on either side of the
    // volume. Without a mask argument the overlap also finds IgnoredLayer, which the default ray
    // cast mask leaves out.
    EXPECT_EQ(names(phys->overlapSphere({0, 0, 3}, 0.6f)), (V{"IgnoredLayer", "Layer8", "Volume"}));
    EXPECT_EQ(names(phys->overlapSphere({0, 0, 3}, 0.6f, LayerMask::only(8))), (V{"Layer8"}));
    EXPECT_EQ(names(phys->overlapSphere({0, 0, 3}, 0.6f, LayerMask::all(), TriggerMode::Ignore)),
              (V{"IgnoredLayer", "Layer8"}));
    EXPECT_EQ(names(phys->overlapSphere({0, 0, 3}, 0.2f)), (V{"Volume"})) << "inside counts";
    EXPECT_TRUE(phys->overlapSphere({0, 5, 3}, 0.5f).empty());
}

}  // namespace
}  // namespace physics_test
