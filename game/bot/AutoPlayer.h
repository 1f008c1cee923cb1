#pragma once
// The autonomous player: plays the level from wherever the game stands, through the same
// controls a person uses — the floating joystick, the look touch-pad, the on-screen interact
// and sprint buttons and the interface buttons of the panels. It reads what a player can see
// (where things are, which panels are up, the key count, the enemy) but never writes the game.
//
// It is not a behaviour of the scene: its owner calls beforeFrame() before every frame, so it
// outlives scene loads and restarts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/bot/BotLook.h"
#include "game/bot/BotRoute.h"
#include "game/bot/BotTour.h"

namespace engine {
class Button;
class Engine;
class SceneObject;
}  // namespace engine

namespace kits {
class ControlButton;
}

namespace game {

class GAmeManger;

class AutoPlayer {
public:
    struct Settings {
        bool restartAfterDefeat = true;
        // Plays game after game: taps restart on the victory panel too (a long run of the
        // drawn game); otherwise it stays on the panel after its first win.
        bool restartAfterVictory = false;
        // Picks the player's reaction times, so different seeds meet the enemy differently.
        std::uint64_t seed = 1;
    };

    explicit AutoPlayer(engine::Engine& engine) : AutoPlayer(engine, Settings{}) {}
    AutoPlayer(engine::Engine& engine, Settings settings);

    // The player of `grimby play --bot`: restarts after a defeat and after a victory, reaction
    // times from the seed.
    static std::unique_ptr<AutoPlayer> forPlay(engine::Engine& engine, std::uint64_t seed);

    // Acts for the frame about to run, which lasts `frameSeconds` of real time.
    void beforeFrame(double frameSeconds);

    bool won() const { return wins_ > 0; }
    int wins() const { return wins_; }
    int defeats() const { return defeats_; }
    int keysTaken() const { return keys_; }
    // What it is doing now, for a report when it runs out of time.
    std::string doing() const;

private:
    enum class Goal { None, Key, Door, Exit, Hide, Flee };

    struct Body;  // what the player sees of itself this frame

    void newLevel();
    void idle();
    // Taps a panel's restart button once the player has had time to read it.
    void restartWhenReady();
    bool handlePanels(float dt);
    void play(float dt, const Body& b);
    void chooseGoal(const Body& b);
    bool planTo(const Body& b, Goal g, engine::SceneObject* key);
    // Somewhere out of the enemy's way; without a chase, the safe place nearest `toward`.
    void planEscape(const Body& b, bool chased, std::optional<engine::Vec3> toward = std::nullopt);
    void walk(float dt, const Body& b);
    void look(float dt, const Body& b, bot::ViewAngles want);
    void replanOrderFrom(const Body& b);

    bool tap(engine::Button* button);
    void pressInteract();
    void setSprint(bool on);
    void say(const std::string& line);

    // Planning on the mesh.
    std::vector<engine::Vec3> path(engine::Vec3 from, engine::Vec3 to) const;
    float pathLength(engine::Vec3 from, engine::Vec3 to) const;
    bool clearLine(engine::Vec3 eye, engine::Vec3 target, const engine::SceneObject* targetObject) const;
    // A floor point from which the eye sees `target` within reach, on `side` of a door when
    // `sideNormal` is not zero; the one nearest to walk to from `from`.
    bool standingSpot(const Body& b, engine::Vec3 target, const engine::SceneObject* targetObject,
                      engine::Vec3 sideNormal, engine::Vec3& spot) const;
    const std::vector<engine::Vec3>& refuges(const Body& b);

    // The enemy, as a player sees it.
    struct Enemy {
        bool present = false;   // switched on
        bool chasing = false;
        engine::Vec3 position{0};  // metres, world
        float sight = 7;        // metres
        float speed = 4.5f;     // metres per second at a chase
    };
    Enemy enemy() const;
    bot::Forecast enemyForecast(const Enemy& e, float horizon) const;
    bool safeToWalk(const bot::Route& r, float hold, const bot::Forecast& f) const;

    engine::Engine& engine_;
    Settings settings_;
    engine::Random rng_;
    bot::LookControl lookControl_;
    long long frame_ = 0, lastLookFrame_ = -2;  // a look that skipped frames starts afresh

    // Per level.
    engine::Ref<GAmeManger> level_;
    int levelFrames_ = 0;
    float uiWait_ = 0;       // seconds before the next interface tap
    bool sawDefeat_ = false;
    bool sawVictory_ = false;
    int wins_ = 0;
    int defeats_ = 0;
    int keys_ = 0;
    bool doorOpenSeen_ = false;
    float sinceDoorOpen_ = 0;        // seconds
    engine::Ref<kits::ControlButton> heldInteract_;
    bool sprinting_ = false;

    Goal goal_ = Goal::None;
    engine::Ref<engine::SceneObject> goalKey_;
    engine::Vec3 goalLook_{0};       // what to look at once there
    bool goalHasLook_ = false;
    bot::Route route_;
    float replanIn_ = 0;             // seconds
    float safetyIn_ = 0;             // seconds
    float pressWait_ = 0;            // after a press, time to see it work
    int pressTries_ = 0;
    float stuckClock_ = 0;           // seconds without progress
    engine::Vec3 stuckFrom_{0};      // metres, world
    float wiggle_ = 0;               // seconds of wiggling left
    engine::Vec2 wiggleStick_{0};    // joystick, length at most 1
    std::vector<engine::Ref<engine::SceneObject>> order_;  // keys in visiting order
    std::vector<engine::Vec3> refuges_;
    bool fleeing_ = false;
    std::string status_ = "waiting for the level";
};

}  // namespace game
