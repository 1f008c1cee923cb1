// The sim's goto: a standing point at the asked distance with a clear view of the target, the
// player at rest and looking at it.
#include <sstream>

#include "app/Sim.h"
#include "engine/physics/CharacterController.h"
#include "game/rules/RulesFixture.h"

namespace rulestest {
namespace {

// Runs the goto command against a small scene through the command table, without a script file.
class GotoTest : public RulesTest {
protected:
    // The floor's top is at y 0. The wall stands 3 m high at z -3, between the player's start at z
    // -8 and the target, so it blocks a 1.6 m eye. Standing 4 m away on the start side would put
    // the wall in between.
    void SetUp() override {
        withPhysics();
        withNavigation();
        box("Floor", {0, -0.5f, 0}, {30, 1, 30});
        box("Wall", {0, 1.5f, -3}, {10, 3, 0.2f});
        box("Target", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
        app::addGotoSimCommand(table);
    }
    // A character-controller body, or a controller on an inactive object, with its eye 0.6 m up.
    engine::SceneObject& makePlayer(bool withTrevant) {
        engine::SceneObject& body = e.createObject("Player");
        body.transform().setPosition({0, 1, -8});
        engine::SceneObject& eye = e.createObject("Eye", &body);
        eye.transform().setLocalPosition({0, 0.6f, 0});
        auto& cam = eye.addComponent<engine::Camera>();
        if (withTrevant) {
            // Switched off before the component goes on, so none of Trevant's own hooks run and
            // only the command moves the player.
            body.setActive(false);
            trevant = &body.addComponent<game::Trevant>();
            trevant->playerCamera = &cam;
        } else {
            body.addComponent<engine::CharacterController>();
        }
        frames(1);
        return body;
    }
    void go(const std::string& address, const std::string& dist) {
        app::ScriptCommand c{1, "goto", {address, dist}};
        table.at("goto")(sim, c);
    }

    app::SimCommandTable table;
    // Declared before sim, which is built from it.
    std::ostringstream out;
    app::SimContext sim{e, out};
};

TEST_F(GotoTest, StandsAtTheDistanceWithAClearViewLookingAtTheCentre) {
    for (bool withTrevant : {false, true}) {
        SCOPED_TRACE(withTrevant ? "Trevant" : "CharacterController");
        engine::SceneObject& body = makePlayer(withTrevant);
        go("Target", "4");
        const engine::Vec3 centre{0, 1, 0};
        engine::Vec3 at = body.transform().position();
        // Only the horizontal distance is measured, with 0.3 m of slack.
        EXPECT_NEAR(std::hypot(at.x, at.z), 4, 0.3);
        EXPECT_GT(at.z, -3) << "not behind the wall";

        engine::Transform& eye = body.find("Eye")->transform();
        engine::Vec3 toCentre = glm::normalize(centre - eye.position());
        // A dot product above 0.999 allows about 2.5 degrees of error.
        EXPECT_GT(glm::dot(eye.forward(), toCentre), 0.999f);
        // Looking the right way is not enough: the first thing the ray meets must be the target,
        // so a wall or floor in between fails here.
        auto hit = e.system<engine::PhysicsSystem>().raycast(eye.position(), eye.forward(), 10);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->object().name(), "Target");
        if (withTrevant) {
            // The smoothed angles have caught up and have no speed left, so the view has no turn
            // still to finish.
            EXPECT_EQ(trevant->followAngles, trevant->targetAngles);
            EXPECT_EQ(trevant->followVelocity, engine::Vec3(0));
        }
        // The next case builds its own Player, so this one must be gone first.
        e.destroy(body);
        frames(1);
    }
}

// At zero the body itself goes to the target's centre, although the target's box fills that spot.
TEST_F(GotoTest, DistanceZeroPutsThePlayerAtTheCentre) {
    engine::SceneObject& body = makePlayer(false);
    go("Target", "0");
    engine::Vec3 at = body.transform().position();
    EXPECT_NEAR(glm::distance(at, engine::Vec3(0, 1, 0)), 0, 1e-4);
}

// A negative distance, one that is not a number and an unknown object are each refused by an
// exception. For 40 m, even a floor corner is only about 21 m from the centre.
TEST_F(GotoTest, BadRequestsAreRefusedWithTheirLine) {
    makePlayer(false);
    for (auto [address, dist] : {std::pair{"Target", "-1"}, {"Target", "far"}, {"Nowhere", "2"}})
        EXPECT_THROW(go(address, dist), app::ScriptError) << address << " " << dist;
    // Nowhere to stand 40 m away on a 30 m floor.
    EXPECT_THROW(go("Target", "40"), app::ScriptError);
}

// The same scene and a plain request, so the absent player is the reason for the refusal.
TEST_F(GotoTest, WithoutAPlayerTheCommandSaysSo) {
    EXPECT_THROW(go("Target", "2"), app::ScriptError);
}

}  // namespace
}  // namespace rulestest
