// The generated level in the running game: reached through the start-up scene as a player
// reaches it, with every system the app has, and checked for what its design promises.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "app/GameSetup.h"
#include "app/Host.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/flow/EndGameTrigger.h"
#include "game/interaction/DoorOpenRotation.h"
#include "game/interaction/Interactable.h"
#include "game/player/Trevant.h"
#include "engine/anim/Animator.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/flow/SplashScreenManager.h"
#include "game/interaction/PlayerInteractions.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StaticNameController.h"
#include "engine/core/FileIO.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/StaticGeometry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tools/level/LevelGenerator.h"
#include "tests/support/ProcessStatics.h"

namespace fs = std::filesystem;
using engine::Vec3;

namespace {

app::Options optionsWithData(const fs::path& dir) {
    app::Options o;
    o.dataDir = dir.string();
    return o;
}

fs::path freshDataDir() {
    static int n = 0;
    fs::path p = fs::temp_directory_path() / ("grimby_level_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// A game as `grimby sim` runs it, started in the start-up scene and walked into the level.
class LevelGame : public ::testing::Test {
protected:
    LevelGame() : data_(freshDataDir()), options_(optionsWithData(data_)), setup_(options_), log_(e().log()) {
        setup_.setHost(app::makeSimulatedHost(e(), options_));
        // Process-wide state, as a fresh app process has it; this game has its own save folder.
        support::resetProcessStatics();
    }
    ~LevelGame() override { fs::remove_all(data_); }

    engine::Engine& e() { return setup_.engine(); }
    void run(double seconds) {
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) e().runFrame(1.0 / 60);
    }
    // The start-up scene hands over to the level by itself after 2 s of game clock.
    void enterLevel() {
        ASSERT_TRUE(setup_.start());
        for (int i = 0; i < 300 && e().currentScene() != 1; ++i) e().runFrame(1.0 / 60);
        ASSERT_EQ(e().currentScene(), 1) << "the start-up scene did not load the level";
        run(0.5);
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : log_.lines())
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    Vec3 playerPosition() { return e().findPath("Player")->transform().position(); }
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* o = e().findPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    void click(const std::string& path) { at(path).getComponent<engine::Button>()->tap(); }
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    // Puts the player's body at `feet` and turns the view onto `target`, as a player who walked
    // there would stand.
    void standLooking(Vec3 feet, Vec3 target) {
        engine::SceneObject& body = at("Player");
        body.getComponent<engine::RigidBody>()->setPosition(feet + Vec3(0, 1, 0));
        body.getComponent<engine::RigidBody>()->setVelocity(Vec3(0));
        e().runFrame(1.0 / 60);
        const Vec3 eye = engine::Camera::main(e())->object().transform().position();
        const Vec3 d = target - eye;
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const float pitch = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
        body.getComponent<game::Trevant>()->RotateCamera({pitch, yaw}, true);
        run(0.1);
    }
    // Beside a key's table, on the floor the navigation mesh offers there.
    void standAtKey(engine::SceneObject& key) {
        const Vec3 k = key.transform().position();
        auto floor = e().findSystem<engine::NavSystem>()->nearestPoint(k, 2.0f);
        ASSERT_TRUE(floor) << key.path();
        standLooking({floor->x, 0, floor->z}, k);
    }
    void beginPlay() {
        click("Canvas/BeginPanel/Play");
        click("Canvas/ContinuePanel/Continue");
        run(0.1);
    }
    int keys() { return game::PlayerInteractions::_instance->keysCollected; }
    bool logged(const std::string& text, size_t from = 0) const {
        for (size_t i = from; i < log_.lines().size(); ++i)
            if (log_.lines()[i].text.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path data_;
    app::Options options_;
    app::GameSetup setup_;
    engine::LogCapture log_;
};

std::pair<int, int> roomOf(Vec3 p) { return {int(std::floor(p.x / 10)), int(std::floor(p.z / 10))}; }

float horizontal(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float pathLength(const std::vector<Vec3>& path) {
    float len = 0;
    for (size_t i = 1; i < path.size(); ++i) len += glm::length(path[i] - path[i - 1]);
    return len;
}

TEST_F(LevelGame, StartUpHandsOverToALevelThatLoadsWithoutAnErrorAndHoldsThePlayerUp) {
    enterLevel();
    run(1.0);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    // Standing on the floor, not sunk into it or fallen through: the capsule's centre 1 m up.
    EXPECT_NEAR(playerPosition().y, 1.0f, 0.1f);
    engine::Camera* main = engine::Camera::main(e());
    ASSERT_TRUE(main);
    EXPECT_EQ(main->object().path(), "Player/Head/Camera");
    EXPECT_NEAR(main->object().transform().position().y, 1.7f, 0.15f);
}

// The start-up scene's splash can be skipped: the main panels and the home panel then come in
// through the three states the splash switch plays by name.
TEST_F(LevelGame, TheStartUpSplashSkipsToTheMainPanelsByItsNamedStates) {
    ASSERT_TRUE(setup_.start());
    auto* splash = e().findFirst<game::SplashScreenManager>(true);
    ASSERT_TRUE(splash);
    splash->disableSplashScreen = true;
    run(0.1);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_TRUE(active("Canvas/MainPanels/HomePanel"));
    EXPECT_EQ(at("Canvas/SplashScreen").getComponent<engine::Animator>()->currentState(), "Splash Out");
    EXPECT_EQ(at("Canvas/MainPanels").getComponent<engine::Animator>()->currentState(), "Splash Disabled");
    EXPECT_EQ(at("Canvas/MainPanels/HomePanel").getComponent<engine::Animator>()->currentState(), "Panel In");
}

TEST_F(LevelGame, SixKeysLieInSixRoomsAwayFromTheStartAndEachTakesItselfOutOfReach) {
    enterLevel();
    const auto start = roomOf(playerPosition());
    auto keys = e().findAll<game::Interactable>();
    ASSERT_EQ(keys.size(), 6u);
    std::set<std::pair<int, int>> rooms;
    for (game::Interactable* k : keys) {
        engine::SceneObject& key = k->object();
        const Vec3 at = key.transform().position();
        rooms.insert(roomOf(at));
        EXPECT_NE(roomOf(at), start) << key.path();
        EXPECT_EQ(key.layer(), tools::kKeyLayer) << key.path();
        ASSERT_TRUE(key.getComponent<engine::Collider>()) << key.path();
        k->onInteract.invoke();
        EXPECT_FALSE(key.activeInHierarchy()) << key.path() << " stays in reach once taken";
    }
    EXPECT_EQ(rooms.size(), 6u);
}

// A key lies on a piece of furniture, where a person would put one down: straight below it, at
// its own base, is the top of something standing in the room, not the floor and not a gap.
TEST_F(LevelGame, EveryKeyRestsOnTheTopOfAPieceOfFurniture) {
    enterLevel();
    auto* physics = e().findSystem<engine::PhysicsSystem>();
    ASSERT_TRUE(physics);
    const engine::LayerMask notKeys{~(1u << tools::kKeyLayer)};
    const auto keys = e().findAll<game::Interactable>();
    ASSERT_EQ(keys.size(), 6u);
    for (game::Interactable* k : keys) {
        const Vec3 at = k->object().transform().position();
        SCOPED_TRACE(k->object().path());
        const auto hit = physics->raycast(at + Vec3(0, 0.05f, 0), {0, -1, 0}, 3.0f, notKeys, engine::TriggerMode::Ignore);
        ASSERT_TRUE(hit) << "nothing at all below it";
        EXPECT_NEAR(hit->point.y, at.y, 0.02f) << "floating above, or sunk into, what holds it";
        EXPECT_GT(hit->point.y, 0.3f) << "on the floor";
        EXPECT_NE(hit->collider->object().path().find("Furniture"), std::string::npos) << hit->collider->object().path();
    }
}

// The renderer merges static surfaces by cell, each face by the cell of its centre. A wall,
// floor or ceiling box with a face on a room boundary puts that face in the neighbour's cell,
// where its surface costs a draw of its own: every face of every drawn static box must fall in
// the cell of the box itself.
TEST_F(LevelGame, EveryDrawnStaticBoxStaysInOneCell) {
    enterLevel();
    auto cell = [](float v) { return int(std::floor(v / engine::kStaticCellSize)); };
    int boxes = 0;
    e().forEachComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
        if (!r.isStatic || r.mesh != engine::MeshShape::Box) return;
        ++boxes;
        const engine::Transform& t = r.object().transform();
        const Vec3 c = t.position(), half = t.lossyScale() * 0.5f;
        for (float x : {c.x - half.x, c.x + half.x}) EXPECT_EQ(cell(x), cell(c.x)) << r.object().path();
        for (float z : {c.z - half.z, c.z + half.z}) EXPECT_EQ(cell(z), cell(c.z)) << r.object().path();
    });
    EXPECT_GT(boxes, 100) << "the walls, floors and ceilings";
}

TEST_F(LevelGame, NavigationReachesEveryKeyTheExitVestibuleAndThePatrolFromTheStart) {
    enterLevel();
    auto* nav = e().findSystem<engine::NavSystem>();
    ASSERT_TRUE(nav && nav->hasMesh());
    auto from = nav->nearestPoint(playerPosition());
    ASSERT_TRUE(from) << "the start is off the mesh";

    // Every key, from the floor beside its table.
    for (game::Interactable* k : e().findAll<game::Interactable>(true)) {
        const Vec3 key = k->object().transform().position();
        auto near = nav->nearestPoint(key, 2.0f);
        ASSERT_TRUE(near) << k->object().path() << " has no floor within reach";
        auto path = nav->findPath(*from, *near);
        ASSERT_FALSE(path.empty()) << "no path to " << k->object().path();
        EXPECT_LT(horizontal(path.back(), key), 1.6f) << k->object().path();
        // Walls bake as walls: nothing walks straight through them to a key in a far room.
        EXPECT_GE(pathLength(path) + 0.01f, horizontal(*from, *near)) << k->object().path();
    }
    // The dead-end room (0,0) lies 10 m west of the start but its one doorway opens north.
    {
        auto near = nav->nearestPoint({5, 0, 4});
        ASSERT_TRUE(near);
        EXPECT_GT(pathLength(nav->findPath(*from, *near)), 2 * horizontal(*from, *near));
    }

    auto* exit = e().findFirst<game::EndGameTrigger>(true);
    ASSERT_TRUE(exit);
    auto inside = nav->nearestPoint(exit->object().transform().position());
    ASSERT_TRUE(inside);
    EXPECT_GT(inside->z, 30.5f) << "the nearest walkable point is not in the vestibule";
    EXPECT_FALSE(nav->findPath(*from, *inside).empty()) << "no way through the exit doorway";

    auto* patrol = e().findFirst<game::GrimbyPatrolling>(true);
    ASSERT_TRUE(patrol);
    ASSERT_GE(patrol->patrolPoints.size(), 6u);
    for (auto& p : patrol->patrolPoints) {
        auto at = nav->nearestPoint(p->transform().position(), 0.5f);
        ASSERT_TRUE(at) << p->path() << " is not on the mesh";
        EXPECT_FALSE(nav->findPath(*from, *at).empty()) << p->path();
    }
    auto grimby = nav->nearestPoint(patrol->object().transform().position(), 0.5f);
    EXPECT_TRUE(grimby) << "Grimby waits off the mesh";
}

TEST_F(LevelGame, TheExitDoorSwingsIntoTheVestibuleAndClearsTheDoorway) {
    enterLevel();
    auto* physics = e().findSystem<engine::PhysicsSystem>();
    ASSERT_TRUE(physics);
    auto* door = e().findFirst<game::DoorOpenRotation>(true);
    ASSERT_TRUE(door);
    const Vec3 eye = {25, 1.2f, 27.5f};  // in room (2,2), looking north at the doorway
    auto shut = physics->raycast(eye, {0, 0, 1}, 10);
    ASSERT_TRUE(shut);
    EXPECT_EQ(shut->collider->layer(), tools::kExitDoorLayer);
    EXPECT_LT(shut->distance, 3.0f);

    door->doorRotate();
    run(1.7);
    auto open = physics->raycast(eye, {0, 0, 1}, 10);
    ASSERT_TRUE(open);
    EXPECT_GT(open->distance, 6.0f) << "something still stands in the doorway: " << open->collider->object().path();
    const Vec3 panel = e().findPath("ExitDoor/Panel")->transform().position();
    EXPECT_GT(panel.z, 30.5f) << "the door swung into the room instead of the vestibule";
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The whole won game through the scene's own wiring: six keys by the interact control, the door
// by the same control at six, the exit volume; the victory panel and one win in the save file.
TEST_F(LevelGame, AWonGameTakesSixKeysOpensTheDoorAndSavesOneWin) {
    enterLevel();
    beginPlay();
    EXPECT_FALSE(active("Grimby"));
    auto all = e().findAll<game::Interactable>(true);
    for (size_t i = 0; i < all.size(); ++i) {
        standAtKey(all[i]->object());
        EXPECT_TRUE(active("Canvas/Controls/Interact")) << "no interact button at " << all[i]->object().path();
        e().input().tapButton("EKey");
        run(0.1);
        ASSERT_EQ(keys(), int(i + 1)) << all[i]->object().path() << " was not taken";
        EXPECT_TRUE(active("Grimby")) << "the first key wakes Grimby";
    }
    EXPECT_EQ(at("Canvas/HUD/KeyLabel").getComponent<engine::Text>()->text, "钥匙: 6");

    standLooking({25, 0, 28.3f}, {25, 1.2f, 30});
    e().input().tapButton("EKey");
    run(1.7);
    EXPECT_GT(at("ExitDoor/Panel").transform().position().z, 30.5f) << "the door did not open";

    const size_t before = log_.lines().size();
    standLooking({25, 0, 32.5f}, {25, 1.2f, 34});
    run(0.2);
    EXPECT_TRUE(active("Canvas/VictoryPanel"));
    EXPECT_FALSE(active("Canvas/Controls/Joystick"));
    EXPECT_TRUE(logged("GAME SAVED", before));
    auto saved = engine::readFile((data_ / "playerstats.grimby").string());
    ASSERT_TRUE(saved && saved->size() == 8);
    EXPECT_EQ(static_cast<unsigned char>((*saved)[0]), 1u) << "one win";
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Lost: Grimby asleep until the first key, then his kill volume ends the game; nothing saved.
TEST_F(LevelGame, AFirstKeyWakesGrimbyWhoseTouchLosesTheGameWithoutSaving) {
    enterLevel();
    beginPlay();
    run(1.0);
    EXPECT_FALSE(active("Grimby"));
    standAtKey(e().findFirst<game::Interactable>(true)->object());
    e().input().tapButton("EKey");
    run(0.1);
    ASSERT_EQ(keys(), 1);
    ASSERT_TRUE(active("Grimby"));

    const size_t before = log_.lines().size();
    const Vec3 kill = at("Grimby/KillVolume").transform().position();
    standLooking({kill.x, 0, kill.z}, kill + Vec3(0, 0, 2));
    run(0.2);
    // First the scare: play stops, the view turns to his face, he screams; no panel yet.
    EXPECT_TRUE(at("Player").getComponent<game::Trevant>()->controllerPauseState);
    EXPECT_FALSE(active("Canvas/DefeatPanel"));
    EXPECT_FALSE(logged("这是插屏: 4", before));
    const engine::Transform& view = at("Player/Head/Camera").transform();
    const Vec3 toFace = glm::normalize(at("Grimby/Visual/Figure/Body/Head").transform().position() - view.position());
    EXPECT_GT(glm::dot(view.forward(), toFace), 0.99f) << "the view is on his face";
    EXPECT_EQ(at("Grimby/Voice").getComponent<engine::AudioSource>()->oneShotsPlaying(), 1) << "his scream";
    run(1.4);
    EXPECT_TRUE(active("Canvas/DefeatPanel"));
    EXPECT_TRUE(at("Player").getComponent<game::Trevant>()->controllerPauseState);
    EXPECT_FALSE(logged("GAME SAVED", before));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Grimby's speed against the player's: seen from 6 m behind, a walking player is caught and a
// sprinting one gets away. The player runs a long way of the house (room (3,2) to room (0,0))
// at a steady speed; Grimby starts at its beginning, awake and chasing.
class ChaseGame : public LevelGame {
protected:
    // Seconds until the defeat panel shows, or -1 when it has not shown within `limit`.
    double fleeAt(float speed, double limit) {
        enterLevel();
        beginPlay();
        auto* nav = e().findSystem<engine::NavSystem>();
        auto from = nav->nearestPoint({36, 0, 22}), to = nav->nearestPoint({5, 0, 5});
        if (!from || !to) return -2;
        const std::vector<Vec3> way = nav->findPath(*from, *to);
        if (pathLength(way) < 40) return -3;  // room for 5 s of sprint from 6 m ahead

        game::PlayerInteractions::_instance->keysCollected = 1;  // wakes Grimby
        run(0.05);
        if (!active("Grimby")) return -4;
        at("Grimby").getComponent<engine::NavAgent>()->warp(way.front());

        double s = 6;  // metres along the way
        for (int frame = 0; frame < int(limit * 60); ++frame) {
            s += speed / 60.0;
            Vec3 p = pointAlong(way, float(s));
            auto* body = at("Player").getComponent<engine::RigidBody>();
            body->setPosition(p + Vec3(0, 1, 0));
            body->setVelocity(Vec3(0));
            e().runFrame(1.0 / 60);
            if (active("Canvas/DefeatPanel")) return frame / 60.0;
        }
        return -1;
    }
    static Vec3 pointAlong(const std::vector<Vec3>& way, float s) {
        for (size_t i = 1; i < way.size(); ++i) {
            const float len = glm::length(way[i] - way[i - 1]);
            if (s <= len) return way[i - 1] + (way[i] - way[i - 1]) * (s / len);
            s -= len;
        }
        return way.back();
    }
};

TEST_F(ChaseGame, AWalkingPlayerHeSeesIsCaught) {
    const double caught = fleeAt(3.2f, 10);
    EXPECT_GE(caught, 0) << "not caught in 10 s (or the chase could not be set up: " << caught << ")";
}

TEST_F(ChaseGame, ASprintingPlayerGetsAwayWhileTheStaminaLasts) {
    EXPECT_EQ(fleeAt(6.4f, 5), -1) << "caught while sprinting";
    const float gap = glm::length(at("Grimby").transform().position() - playerPosition());
    EXPECT_GT(gap, 7.0f) << "still within Grimby's sight after five seconds of sprint";
}

}  // namespace
