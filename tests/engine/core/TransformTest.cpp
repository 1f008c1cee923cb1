/*
 * Checks rotation maths, motion helpers and world placement in object trees against values worked
 * out by hand. Angles are in degrees, +z is forward, +x right and +y up. The object tests build
 * small hierarchies, change them through the transforms or setParent and read world values back.
 * The cache test does so in a chain, where each change starts from the result of the one before.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"

using namespace engine;

namespace {

void expectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Euler, RollThenPitchThenYawAndBack) {
    for (Vec3 in : {Vec3(10, 20, 30), Vec3(80, 350, 5), Vec3(0, 210, 0), Vec3(300, 45, 0), Vec3(90, 210, 0)}) {
        Quat q = eulerToQuat(in);
        Vec3 back = quatToEuler(q);
        Quat q2 = eulerToQuat(back);
        // Rotations are compared, not angles: q and -q are the same rotation, so the absolute dot
        // product has to be 1.
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f) << in.x << "," << in.y << "," << in.z;
    }
    // The composition order: a yaw of 90 turns forward (+z) to the right (+x); a pitch of 90 looks down.
    expectVec(eulerToQuat({0, 90, 0}) * kForward, {1, 0, 0});
    expectVec(eulerToQuat({90, 0, 0}) * kForward, {0, -1, 0});
    // Roll is applied first: roll 90 turns up to -x, then yaw 90 turns -x to +z.
    expectVec(eulerToQuat({0, 90, 90}) * kUp, {0, 0, 1});
    // and pitch 90 turns the up axis into the forward direction of the yaw.
    expectVec(eulerToQuat({90, 90, 0}) * kUp, {1, 0, 0});
    // At pitch 90 yaw and roll turn about the same axis, so only their combination is fixed; the
    // conversion is to give it to yaw and leave roll at 0.
    Vec3 e = quatToEuler(eulerToQuat({90, 210, 0}));
    EXPECT_NEAR(e.x, 90, 1e-2);
    EXPECT_NEAR(e.y, 210, 1e-2);
    EXPECT_NEAR(e.z, 0, 1e-2);
}

TEST(Maths, SmoothDampMoveTowardsAngle) {
    float v = 0, x = 0;
    // v carries the velocity from call to call. 200 steps of 0.02 s are 4 s, 40 times the
    // smoothing time of 0.1.
    for (int i = 0; i < 200; ++i) x = smoothDamp(x, 10, v, 0.1f, 0.02f);
    EXPECT_NEAR(x, 10, 1e-3);
    float capped = 0, cv = 0;
    capped = smoothDamp(capped, 100, cv, 1.0f, 1.0f, 1.0f);
    EXPECT_LE(capped, 1.0f + 1e-4f) << "maximum speed limits the change";
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(moveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    expectVec(moveTowards(Vec3(0), Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0));
    EXPECT_NEAR(angleBetween(kUp, kForward), 90, 1e-4);
    // A zero vector has no direction; the angle must come out as 0 and not as NaN.
    EXPECT_NEAR(angleBetween(kUp, Vec3(0, 0, 0)), 0, 1e-4);
}

struct Transforms : ::testing::Test, probe::Fixture {
    Engine e{types};
};

TEST_F(Transforms, WorldPlacementThroughParentsAndReparenting) {
    auto& parent = e.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = e.createObject("Child", &parent);
    // Scale, turn, then shift: (0,0,1) grows to (0,0,2), yaw 90 makes it (2,0,0), and the parent's
    // position adds 10.
    child.transform().setLocalPosition({0, 0, 1});
    expectVec(child.transform().position(), {12, 0, 0});
    expectVec(child.transform().forward(), {1, 0, 0});
    expectVec(child.transform().inverseTransformPoint(child.transform().transformPoint({1, 2, 3})), {1, 2, 3});

    // Detaching with true keeps the world placement, so the local position becomes (12,0,0), the
    // value the next setParent keeps.
    child.setParent(nullptr, true);
    expectVec(child.transform().position(), {12, 0, 0});
    expectVec(child.transform().forward(), {1, 0, 0});
    child.setParent(&parent, false);
    expectVec(child.transform().localPosition(), {12, 0, 0});  // local values kept
    EXPECT_EQ(e.findPath("Parent/Child"), &child);
}

// World values are cached: every way a placement can change must reach the whole subtree,
// and a version that stands still means the placement did.
TEST_F(Transforms, CachedWorldPlacementFollowsEveryChangeBelowIt) {
    auto& grand = e.createObject("Grand");
    auto& parent = e.createObject("Parent", &grand);
    auto& child = e.createObject("Child", &parent);
    auto& other = e.createObject("Other");
    child.transform().setLocalPosition({0, 0, 1});
    expectVec(child.transform().position(), {0, 0, 1});
    const auto still = other.transform().worldVersion();
    auto version = child.transform().worldVersion();

    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec3 childAt;
    };
    // The rows build on each other. Turning the parent takes the child's offset from (0,0,1) to
    // (1,0,0), doubling the scale makes it (2,0,0), and the grandparent's -90 cancels the parent's
    // yaw, leaving (0,0,2) added to (5,0,0). The last row changes the parent but not the position,
    // and still has to give a new version.
    const Change changes[] = {
        {"grandparent moved", [&] { grand.transform().setPosition({5, 0, 0}); }, {5, 0, 1}},
        {"parent turned", [&] { parent.transform().setLocalEulerAngles({0, 90, 0}); }, {6, 0, 0}},
        {"parent scaled", [&] { parent.transform().setLocalScale({2, 2, 2}); }, {7, 0, 0}},
        {"grandparent turned locally", [&] { grand.transform().rotateLocal({0, -90, 0}); }, {5, 0, 2}},
        {"child reparented, local kept", [&] { child.setParent(&other, false); }, {0, 0, 1}},
        {"new parent moved", [&] { other.transform().translate({0, 3, 0}); }, {0, 3, 1}},
        {"child reparented, world kept", [&] { child.setParent(&parent, true); }, {0, 3, 1}},
    };
    for (const Change& c : changes) {
        c.apply();
        expectVec(child.transform().position(), c.childAt);
        EXPECT_NE(child.transform().worldVersion(), version) << c.what;
        version = child.transform().worldVersion();
    }
    EXPECT_EQ(child.transform().worldVersion(), version) << "reading changes nothing";
    EXPECT_NE(other.transform().worldVersion(), still);
    auto& loner = e.createObject("Loner");
    const auto lonerVersion = loner.transform().worldVersion();
    grand.transform().setPosition({1, 1, 1});
    EXPECT_EQ(loner.transform().worldVersion(), lonerVersion) << "an unrelated move leaves it alone";
}

TEST_F(Transforms, LookAtPointsForwardAndKeepsUpRight) {
    auto& o = e.createObject("O");
    o.transform().setPosition({0, 0, 0});
    // A half turn about y reaches this target with up kept; half a turn of pitch would also face
    // it, but upside down.
    o.transform().lookAt({0, 0, -5});
    expectVec(o.transform().forward(), {0, 0, -1});
    expectVec(o.transform().up(), {0, 1, 0});
    o.transform().lookAt({3, 3, 0});
    expectVec(o.transform().forward(), glm::normalize(Vec3(3, 3, 0)));
    EXPECT_NEAR(o.transform().right().y, 0, 1e-5) << "no roll";
}

}  // namespace
