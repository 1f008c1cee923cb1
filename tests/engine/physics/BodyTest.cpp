// Rigid bodies: constraints, forces, materials and their combine modes, determinism, scene data.
#include "PhysicsFixture.h"

#include "engine/core/SceneLoader.h"

namespace physics_test {
namespace {

using engine::Combine;
using engine::PhysicsMaterial;

// Every row is checked with the pair in both orders, so the outcome must depend on the modes
// alone. The rows rank Maximum above Multiply, Multiply above Minimum, and Minimum above Average.
TEST(MaterialCombine, ThePairUsesTheHigherPriorityMode) {
    struct Case {
        Combine a, b;
        float fa, fb, expected;
    };
    // The numbers are picked so that a wrong mode shows: 0.5 and 0.6 multiplied give 0.3, while
    // their average would be 0.55.
    const Case cases[] = {
        {Combine::Average, Combine::Average, 0.2f, 0.6f, 0.4f},
        {Combine::Minimum, Combine::Average, 0.0f, 0.6f, 0.0f},
        {Combine::Maximum, Combine::Average, 1.0f, 0.6f, 1.0f},
        {Combine::Multiply, Combine::Average, 0.5f, 0.6f, 0.3f},
        {Combine::Minimum, Combine::Maximum, 0.0f, 1.0f, 1.0f},   // Maximum outranks Minimum
        {Combine::Multiply, Combine::Minimum, 0.5f, 0.2f, 0.1f},  // Multiply outranks Minimum
        {Combine::Maximum, Combine::Multiply, 0.5f, 0.2f, 0.5f},  // Maximum outranks Multiply
    };
    for (const Case& c : cases) {
        // Both friction arguments get the same value, so a row holds whichever of the two
        // combineFriction reads.
        PhysicsMaterial a("a", c.fa, c.fa, 0, c.a), b("b", c.fb, c.fb, 0, c.b);
        EXPECT_NEAR(engine::combineFriction(&a, &b), c.expected, 1e-6);
        EXPECT_NEAR(engine::combineFriction(&b, &a), c.expected, 1e-6);
    }
    EXPECT_NEAR(engine::combineFriction(nullptr, nullptr), 0.6f, 1e-6) << "the default material";
}

class BodyTest : public PhysicsFixture {};

// The floor's material names no combine mode, so each result depends on the crate's own mode
// winning the pair.
TEST_F(BodyTest, FrictionModesDecideWhetherASlidingBoxStops) {
    auto zero = std::make_shared<PhysicsMaterial>("Zero_Friction", 0, 0, 0, Combine::Minimum, Combine::Minimum);
    auto high = std::make_shared<PhysicsMaterial>("Max_Friction", 1, 1, 0, Combine::Maximum, Combine::Average);
    auto& fl = floor();
    fl.material = std::make_shared<PhysicsMaterial>("Floor", 0.6f, 0.6f);
    auto& o = object("Crate", {0, 0.5f, 0});
    auto& col = o.addComponent<engine::BoxCollider>();
    auto& rb = o.addComponent<engine::RigidBody>();
    // Friction pulls at the bottom face and could tip the crate; with rotation frozen, the loss of
    // speed along x comes from sliding alone.
    rb.constraints = engine::kFreezeRotation;

    // Each call puts the crate back at its start and sets its speed again, so the second material
    // is not judged on what the first run left behind. The 50 steps make one second: at friction 1
    // and earth-like gravity, 4 m/s is gone after about 0.4 s.
    auto slide = [&](std::shared_ptr<PhysicsMaterial> m) {
        col.material = m;
        o.transform().setPosition({0, 0.5f, 0});
        rb.setVelocity({4, 0, 0});
        steps(50);
        return rb.velocity().x;
    };
    EXPECT_NEAR(slide(zero), 4.0f, 0.05f) << "Minimum of 0 and 0.6: no friction";
    EXPECT_NEAR(slide(high), 0.0f, 0.01f) << "Maximum of 1 and 0.6 stops it";
}

// Both boxes get the same spin and differ only in their constraints. They stand 5 m apart so that
// neither disturbs the other.
TEST_F(BodyTest, FrozenRotationKeepsTheBodyUpright) {
    floor();
    auto make = [&](const char* name, float x, int constraints) -> engine::SceneObject& {
        auto& o = object(name, {x, 3, 0});
        o.addComponent<engine::BoxCollider>();
        auto& rb = o.addComponent<engine::RigidBody>();
        rb.constraints = constraints;
        steps(1);
        rb.setAngularVelocity({2, 1, 3});
        return o;
    };
    auto& frozen = make("Frozen", 0, engine::kFreezeRotation);
    auto& free = make("Free", 5, engine::kFreezeNone);
    steps(60);
    // The dot product with the identity rotation is the cosine of half the angle turned, and fabs
    // is needed because q and -q are the same rotation. Above 0.99999 means less than about 0.5
    // degrees of turn; below 0.999 means more than about 5 degrees.
    EXPECT_GT(std::fabs(glm::dot(frozen.transform().rotation(), engine::Quat(1, 0, 0, 0))), 0.99999f);
    EXPECT_LT(std::fabs(glm::dot(free.transform().rotation(), engine::Quat(1, 0, 0, 0))), 0.999f);
}

// One ball goes through every phase, and each phase starts from the state the one before left, so
// the blocks cannot be reordered freely.
TEST_F(BodyTest, ForcesGravityAndFrozenHeight) {
    auto& o = object("Ball", {0, 10, 0});
    o.addComponent<engine::SphereCollider>();
    auto& rb = o.addComponent<engine::RigidBody>();
    rb.mass = 2;
    steps(1);
    EXPECT_LT(rb.velocity().y, 0) << "gravity";

    rb.useGravity = false;
    rb.setVelocity({0, 0, 0});
    // The force is added again before each step and must act for that step only: 50 steps of 0.02
    // s at 2 m/s² give 2 m/s. A force that carried over into later steps would overshoot this.
    for (int i = 0; i < 50; ++i) {
        rb.addForce({4, 0, 0});  // 2 m/s² on 2 kg, for one second
        steps(1);
    }
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-3);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-5);

    rb.useGravity = true;
    // Gravity is on again and the ball still has its speed along x, so the constraint has to hold
    // the height while the body keeps moving.
    rb.constraints = engine::kFreezePositionY;
    float y = o.transform().position().y;
    steps(20);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);

    // Gravity goes to zero before the constraint is lifted, otherwise the freed ball would fall.
    // The exact comparison with zero also shows that no earlier force lingers.
    phys->setGravity({0, 0, 0});
    rb.constraints = engine::kFreezeNone;
    rb.setVelocity({0, 0, 0});
    steps(5);
    EXPECT_EQ(rb.velocity(), Vec3(0));
}

TEST_F(BodyTest, OnlyADynamicBodyIsMovedBySimulation) {
    auto& o = object("Crate", {0, 10, 0});
    o.addComponent<engine::BoxCollider>();
    auto& rb = o.addComponent<engine::RigidBody>();
    rb.isKinematic = true;
    struct Turn {
        const char* what;
        bool kinematic, enabled, falls;
    };
    // The rows run in order on the same crate, so each one tests a change from the state of the
    // row above. Inserting or moving a row changes which transitions are covered.
    const Turn turns[] = {
        {"kinematic", true, true, false},
        {"made dynamic", false, true, true},
        {"made kinematic again", true, true, false},
        {"dynamic again", false, true, true},
        {"body switched off: a static collider", false, false, false},
        {"body switched on", false, true, true},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.what);
        rb.isKinematic = t.kinematic;
        rb.setEnabled(t.enabled);
        const Vec3 sideways{0, 0, 0.5f};
        // Setting the velocity on every turn also clears the vertical speed gained in the last
        // fall, so each fall starts from rest. Five steps of earth-like gravity drop the crate by
        // about 5 cm, well past the 1 cm asked for below.
        rb.setVelocity(sideways);
        // Read anew on each turn, because the turns that fall leave the crate lower than before.
        const float y = o.transform().position().y;
        steps(5);
        if (t.falls) {
            EXPECT_LT(o.transform().position().y, y - 0.01f);
        } else {
            // Compared exactly: a body that is not simulated must not drift even by a rounding
            // error.
            EXPECT_EQ(o.transform().position().y, y);
            EXPECT_EQ(rb.velocity(), sideways) << "what was set, not what the simulation holds";
        }
    }
}

TEST_F(BodyTest, AFixedStepRunIsRepeatable) {
    // Each run builds its own registry and engine and leaves the fixture's world alone, so nothing
    // carries over from the first run to the second.
    auto run = [] {
        engine::TypeRegistry types;
        engine::registerCoreTypes(types);
        engine::registerPhysicsTypes(types);
        engine::Engine e(types);
        engine::addPhysicsSystem(e);
        auto& f = e.createObject("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<engine::BoxCollider>().size = {20, 1, 20};
        std::vector<engine::SceneObject*> bodies;
        for (int i = 0; i < 8; ++i) {
            auto& o = e.createObject("B" + std::to_string(i));
            // The boxes start tilted and out of line, so they hit each other off centre and the
            // result depends on how the contacts are solved. Box 4, for example, starts at (0.3,
            // 5.4, 0) with a tilt of 40 degrees.
            o.transform().setPosition({0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)});
            o.transform().setEulerAngles({10.0f * float(i), 0, 5});
            o.addComponent<engine::BoxCollider>();
            o.addComponent<engine::RigidBody>();
            bodies.push_back(&o);
        }
        for (int i = 0; i < 150; ++i) e.runFrame(0.02);
        std::vector<float> out;
        for (auto* o : bodies) {
            auto p = o->transform().position();
            auto q = o->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    };
    // Compares 8 bodies of 7 floats each without a tolerance, so one differing value fails the
    // test; so would a NaN, which never equals itself.
    EXPECT_EQ(run(), run());
}

// A defines Ice in full and B gives only its name, so B depends on the earlier definition. C has
// an explicit null, which must leave the collider without a material.
TEST_F(BodyTest, SceneDataSharesNamedMaterials) {
    const char* scene = R"({"objects": [
      {"name": "A", "components": [{"type": "BoxCollider", "size": [1, 1, 1],
         "material": {"name": "Ice", "dynamicFriction": 0.05, "frictionCombine": 1}}]},
      {"name": "B", "components": [{"type": "SphereCollider", "material": {"name": "Ice"}}]},
      {"name": "C", "components": [{"type": "CapsuleCollider", "height": 1.5, "material": null},
                                   {"type": "RigidBody", "mass": 3, "constraints": 112}]}]})";
    engine::SceneLoader loader(*eng);
    auto staged = loader.readText(scene, "materials");
    loader.goLive(staged);
    auto* a = eng->find("A")->getComponent<engine::BoxCollider>();
    auto* b = eng->find("B")->getComponent<engine::SphereCollider>();
    ASSERT_TRUE(a->material);
    // Compares the pointers: both colliders must hold the same material object, not two with equal
    // values.
    EXPECT_EQ(a->material, b->material);
    EXPECT_FLOAT_EQ(a->material->dynamicFriction, 0.05f);
    EXPECT_EQ(a->material->frictionCombine, Combine::Minimum);
    EXPECT_FALSE(eng->find("C")->getComponent<engine::CapsuleCollider>()->material);
    EXPECT_EQ(eng->find("C")->getComponent<engine::RigidBody>()->constraints, engine::kFreezeRotation);

    const char* unknown = R"({"objects": [{"name": "D", "components": [
      {"type": "BoxCollider", "material": {"name": "Nowhere"}}]}]})";
    // The unknown name must already fail while the text is read, before anything is handed to
    // goLive.
    EXPECT_THROW(loader.readText(unknown, "unknown"), engine::SceneError);
}

TEST_F(BodyTest, ABadMeshIsLoggedAndLeftOut) {
    engine::LogCapture log(eng->log());
    auto& o = object("Mesh", {0, 0, 0});
    auto& m = o.addComponent<engine::MeshCollider>();
    m.vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    // Three vertices allow the indices 0 to 2, so 7 is out of range.
    m.triangles = {0, 1, 7};
    steps(3);
    // Three steps have run but one message is expected: a bad mesh is reported once, not again on
    // each step.
    EXPECT_EQ(log.count("index out of range"), 1);
    EXPECT_FALSE(phys->raycast({0, 1, 0}, {0, -1, 0}, 2));
    // Valid indices must bring the mesh into the world at the next step without adding the
    // collider again. The order 0, 2, 1 makes the triangle face up, toward the start of the ray.
    m.triangles = {0, 2, 1};
    steps(1);
    EXPECT_TRUE(phys->raycast({0, 1, 0}, {0, -1, 0}, 2));
}

}  // namespace
}  // namespace physics_test
