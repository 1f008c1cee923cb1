// The enemy: sight switch, patrol order and reach, chase, spawn at the first key, billboard.
#include "game/enemy/GrimbyBillboarding.h"
#include "game/enemy/GrimbyFollowPlayer.h"
#include "game/enemy/GrimbySpawn.h"
#include "game/enemy/SwitchAIStates.h"
#include "game/rules/RulesFixture.h"

namespace rulestest {
namespace {

// Puts one enemy on a flat floor, runs frames and judges the sight switch, patrol, chase, spawn
// and billboard by the state they leave on the agent, the components and the transforms. SetUp
// gives physics, navigation and the floor; a test then calls makeEnemy or makeSplitEnemy, and
// works through the fixture's shared enemy, agent, patrol and chase pointers. Everything a
// component refers to is linked before the frames that test it.
constexpr int kPlayerLayer = 8;

class EnemyTest : public RulesTest {
protected:
    void SetUp() override {
        withPhysics();
        withNavigation();
        // A box one metre high centred at -0.5 has its top at y = 0, the height the enemies are
        // placed at.
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    }
    engine::SceneObject& point(engine::Vec3 at) {
        engine::SceneObject& o = e.createObject("Point" + std::to_string(points_++));
        o.transform().setPosition(at);
        return o;
    }
    // The split arrangement on an active enemy; the player's body is a box on its layer.
    game::SwitchAIStates& makeSplitEnemy(std::vector<engine::Vec3> patrolAt, float sight = 8) {
        makeEnemy({0, 0, 0}, true);
        // The order of the list is the order of the patrol, so the first position given is index
        // 0.
        for (auto p : patrolAt) patrol->patrolPoints.push_back(&point(p));
        auto& sw = enemy->addComponent<game::SwitchAIStates>();
        sw.sightRange = sight;
        sw.whatIsPlayer = engine::LayerMask::only(kPlayerLayer);
        sw.GrimbyChasePlayer = chase;
        sw.GrimbyPatrolling = patrol;
        return sw;
    }
    engine::SceneObject& makePlayerBody(engine::Vec3 at) {
        engine::BoxCollider& b = box("PlayerBody", at, {0.6f, 1.8f, 0.6f}, kPlayerLayer);
        return b.object();
    }
    int points_ = 0;
};

TEST_F(EnemyTest, PatrolReachIsStrictlyInsideFiveMetres) {
    struct Case {
        float distance;
        int indexAfter;
    };
    // The pair brackets the limit: at exactly 5.0 the index stays 0, at 4.99 it moves on to 1.
    for (Case c : {Case{5.0f, 0}, Case{4.99f, 1}}) {
        SCOPED_TRACE(c.distance);
        makeEnemy({0, 0, 0}, true);
        // The second point is 20 m off, so a step to index 1 cannot run on to another in the same
        // frame. The check on dist shows it still holds the distance to the first point after the
        // index has moved.
        patrol->patrolPoints = {&point({c.distance, 0, 0}), &point({0, 0, 20})};
        enemy->transform().setPosition({0, 0, 0});
        e.runFrame(0.0);  // creation and one frame without time, so nothing walks
        EXPECT_EQ(patrol->patrolPointIndex, c.indexAfter);
        EXPECT_NEAR(patrol->dist, c.distance, 1e-4);
        e.destroy(*enemy);
        frames(1);
    }
}

TEST_F(EnemyTest, PatrolWalksThePointsInOrderAndLoops) {
    makeEnemy({0, 0, 0}, true);
    agent->speed = 8;
    agent->acceleration = 50;
    patrol->patrolPoints = {&point({12, 0, 0}), &point({12, 0, 12}), &point({0, 0, 12})};
    // Changes of index are recorded, not frames. Five entries cover the wrap from 2 to 0 and one
    // step beyond; the cap of 1200 frames, 20 seconds, ends the loop if the patrol stalls.
    std::vector<int> seen{0};
    for (int i = 0; i < 60 * 20 && seen.size() < 5; ++i) {
        frames(1, 1.0 / 60);
        if (patrol->patrolPointIndex != seen.back()) seen.push_back(patrol->patrolPointIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(EnemyTest, ASinglePointKeepsIndexZero) {
    makeEnemy({0, 0, 0}, true);
    // One metre is already within reach, so the index has to wrap straight back to 0 rather than
    // run past the list.
    patrol->patrolPoints = {&point({1, 0, 0})};
    run(1);
    EXPECT_EQ(patrol->patrolPointIndex, 0);
    EXPECT_NEAR(agent->destination().x, 1, 0.3);
}

TEST_F(EnemyTest, SightThroughAWallChasesAndLeavingResumesTowardTheSamePoint) {
    auto& sw = makeSplitEnemy({{20, 0, 0}, {-20, 0, 0}});
    makeCamera({0, 1.6f, 6});
    box("Wall", {0, 1.5f, 3}, {10, 3, 0.3f});
    engine::SceneObject& body = makePlayerBody({0, 0.9f, 6});
    frames(2);
    EXPECT_TRUE(sw.playerInSightRange);
    EXPECT_TRUE(chase->enabled());
    EXPECT_FALSE(patrol->enabled());
    EXPECT_NEAR(agent->destination().z, 6, 0.5);

    // Only the body moves. The camera stays at z = 6, still within the 8 m of sight, so losing
    // sight depends on the body on its layer.
    body.transform().setPosition({0, 0.9f, 40});
    frames(2);
    EXPECT_FALSE(sw.playerInSightRange);
    EXPECT_TRUE(patrol->enabled());
    EXPECT_FALSE(chase->enabled());
    EXPECT_EQ(patrol->patrolPointIndex, 0);
    EXPECT_NEAR(agent->destination().x, 20, 0.5);
}

TEST_F(EnemyTest, FollowerSlidesAtItsSpeedAndRestsOnTheTarget) {
    engine::SceneObject& mover = e.createObject("Follower");
    auto& f = mover.addComponent<game::GrimbyFollowPlayer>();
    // The target is 5 m away (3-4-5). Half a second covers 2.5 m, so the speed is 5 m/s; a further
    // second would reach 7.5 m, and the exact equality below fails on any overshoot.
    f.target = &point({3, 0, 4});
    run(0.5);
    EXPECT_NEAR(glm::length(mover.transform().position()), 2.5, 1e-3);
    run(1);
    EXPECT_EQ(mover.transform().position(), engine::Vec3(3, 0, 4));
}

TEST_F(EnemyTest, SpawnHoldsTheEnemyOffUntilTheFirstKeyThenNeverTouchesItAgain) {
    makeEnemy({0, 0, 0}, true);  // the scene has it on; the spawn switches it off
    auto& keys = makeInteractions();
    auto& spawn = e.createObject("Spawn").addComponent<game::GrimbySpawn>();
    spawn.playerInteractions = &keys;
    spawn.grimby = enemy;
    frames(2);
    EXPECT_FALSE(enemy->activeSelf());
    keys.keysCollected = 1;
    frames(1);
    EXPECT_TRUE(enemy->activeSelf());
    EXPECT_TRUE(spawn.OneTime);
    // Switched off by hand with another key added: a spawn that still watched the count would
    // switch it on again.
    enemy->setActive(false);
    keys.keysCollected = 2;
    frames(2);
    EXPECT_FALSE(enemy->activeSelf()) << "done: the spawn leaves the enemy alone";
}

TEST_F(EnemyTest, WithTheEnemySwitchedOffInTheSettingsKeysNeverBringItIn) {
    makeEnemy();
    auto& keys = makeInteractions();
    auto& spawn = e.createObject("Spawn").addComponent<game::GrimbySpawn>();
    spawn.playerInteractions = &keys;
    spawn.grimby = enemy;
    spawn.setEnabled(false);  // what the settings loader does with ENEMYEXISTS false
    keys.keysCollected = 6;
    frames(3);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_FALSE(spawn.OneTime);
}

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between them, so 0.9999 allows about 1.6 degrees.
bool sameRotation(engine::Quat a, engine::Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

TEST_F(EnemyTest, BillboardFacesTheCameraInBothModes) {
    makeCamera({0, 1.6f, -5}, {10, 30, 0});
    engine::SceneObject& picture = e.createObject("Picture");
    picture.transform().setPosition({0, 1, 5});
    auto& b = picture.addComponent<game::GrimbyBillboarding>();

    b.useStaticBillboard = true;
    frames(1);
    // The camera's yaw of 30 plus a half turn gives 210. Its pitch of 10 does not enter into it.
    EXPECT_TRUE(sameRotation(picture.transform().rotation(), engine::eulerToQuat({90, 210, 0})));

    // Look-at mode: the yaw toward the camera (straight back along -z, 180°) plus a half turn.
    b.useStaticBillboard = false;
    frames(1);
    EXPECT_TRUE(sameRotation(picture.transform().rotation(), engine::eulerToQuat({90, 360, 0})));
    EXPECT_NEAR(glm::dot(picture.transform().up(), engine::Vec3(0, 0, 1)), 1, 1e-4) << "up points away from the camera";
}

}  // namespace
}  // namespace rulestest
