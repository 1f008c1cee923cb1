/*
 * Plays the game by itself, reading the level's objects and working the on-screen controls as a
 * finger would. beforeFrame() runs once a frame: it deals with a finished game first, then with
 * open panels, and only then gathers a Body and hands it to play(). There a goal is chosen, a
 * route to it is planned on the navigation mesh and checked against a forecast of the enemy, and
 * walk() turns the route into stick and pad movement. Goal, route and timers are members that last
 * between frames; newLevel() starts them afresh when the game manager's instance changes.
 */
#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Button.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/enemy/SwitchAIStates.h"
#include "game/flow/EndGameTrigger.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/PauseManager.h"
#include "game/interaction/DoorOpenRotation.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/PlayerInteractions.h"
#include "game/interaction/PlayerLookAtInteractable.h"
#include "game/player/Trevant.h"
#include "kits/controls/ControlButton.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace game {

using bot::flatDistance;
using bot::Forecast;
using bot::Route;
using bot::ViewAngles;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kKeysNeeded = PlayerLookAtInteractable::kKeysNeeded;
constexpr float kWalkSpeed = 2.5f;     // metres per second the body makes on the floor (a bit under)
constexpr float kSprintSpeed = 5.0f;
constexpr float kSafetyMargin = 3.5f;  // metres kept beyond the enemy's sight while planning
constexpr float kPressHold = 2.5f;     // seconds spent at a key or the door to take it
constexpr float kReachWithin = 4.2f;   // metres from eye to a key or the door to press (reach is 5)
constexpr float kDoorSwing = 1.8f;     // seconds the door needs to get out of the way
// Seconds that a place to wait in must stay out of the enemy's sight after the player gets
// there. Longer looks ahead make every room look like a trap and the player waits for ever.
constexpr float kRefugeLook = 4;
// Seconds of a walk that must be clear before it starts (the whole of any walk in the level);
// the walk is checked again on the way.
constexpr float kWalkLook = 60;

// Climbs the parent chain, so an object counts as within itself; a null object is within nothing.
bool within(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Whether a button's bound calls include `method`.
bool calls(const engine::CallbackList& list, const char* method) {
    for (const auto& c : list.calls)
        if (c.method == method) return true;
    return false;
}

// Depth first, the root before its children, and the first match wins. A null root gives null,
// which tap() accepts, so the two can be chained without a check.
engine::Button* buttonCalling(SceneObject* root, const char* method) {
    if (!root) return nullptr;
    if (auto* b = root->getComponent<engine::Button>(); b && (calls(b->onClick, method) || calls(b->onPress, method)))
        return b;
    for (SceneObject* c : root->children())
        if (auto* b = buttonCalling(c, method)) return b;
    return nullptr;
}

// The world centre of an object's collider (its own, else one below it), or its position.
Vec3 centreOf(const SceneObject& o) {
    const engine::Collider* c = o.getComponent<engine::Collider>();
    if (!c) c = o.getComponentInChildren<engine::Collider>();
    if (!c) return o.transform().position();
    // The shape's centre is local to the object that carries the collider, which may be a child of
    // `o`, so that object's transform is the one to apply.
    return c->object().transform().transformPoint(c->shapeParams().center);
}

// Degrees from +z toward +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * engine::kRadToDeg; }

std::string where(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(p.x), double(p.z));
    return buf;
}

}  // namespace

// What one frame knows of the player. beforeFrame() fills a new one each time, so its raw pointers
// are not kept past the frame. Trevant, keys, door, camera, stick and pad are checked there before
// play() sees them, and the code below uses them without a check.
struct AutoPlayer::Body {
    Trevant* trevant = nullptr;
    SceneObject* object = nullptr;
    engine::Camera* camera = nullptr;
    PlayerInteractions* keys = nullptr;
    PlayerLookAtInteractable* door = nullptr;
    kits::FloatingJoystick* stick = nullptr;
    kits::TouchPad* pad = nullptr;
    kits::ControlButton* interact = nullptr;
    kits::ControlButton* sprint = nullptr;
    Vec3 position{0};  // of the body
    Vec3 foot{0};      // on the mesh under it
    Vec3 eye{0};
    float eyeHeight = 1.7f;  // above the feet
    float yaw = 0;           // of the body's forward axis
    ViewAngles view;
};

AutoPlayer::AutoPlayer(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(settings), rng_(settings.seed * 7919u + 17u) {}

// With restartAfterVictory set, play goes on after a win; otherwise beforeFrame() does nothing
// more once wins_ is above zero.
std::unique_ptr<AutoPlayer> AutoPlayer::forPlay(engine::Engine& engine, std::uint64_t seed) {
    Settings s;
    s.seed = seed;
    s.restartAfterVictory = true;
    engine.log().info("bot: the autonomous player plays");
    return std::make_unique<AutoPlayer>(engine, s);
}

void AutoPlayer::say(const std::string& line) { engine_.log().info("bot: " + line); }

std::string AutoPlayer::doing() const {
    return status_ + " (keys " + std::to_string(keys_) + " of " + std::to_string(kKeysNeeded) + ", defeats " +
           std::to_string(defeats_) + ")";
}

// ---- controls ----

bool AutoPlayer::tap(engine::Button* button) {
    // The result tells whether the tap was delivered; callers use it to log only what really
    // happened.
    if (!button || !button->acceptsInput()) return false;
    button->tap();
    return true;
}

void AutoPlayer::pressInteract() {
    auto* b = engine_.findFirst<PlayerInteractions>();
    if (!b || !b->KeyButton) return;
    auto* button = b->KeyButton->getComponent<kits::ControlButton>();
    if (!button || !b->KeyButton->activeInHierarchy()) return;
    // Down now, up before the next frame: a tap of the finger.
    button->press();
    // Kept so that the next beforeFrame(), or idle(), can release it. Without that the button
    // would stay pressed.
    heldInteract_ = button;
}

// Acts only on a change. The button is found by the method it calls, hidden ones included: a press
// needs it visible, but a release goes through even when it is hidden. If no press was made,
// sprinting_ stays false and the next frame tries again.
void AutoPlayer::setSprint(bool on) {
    if (on == sprinting_) return;
    for (auto* b : engine_.findAll<kits::ControlButton>(true)) {
        if (!calls(b->onPress, "SprintBtn")) continue;
        if (on && !b->object().activeInHierarchy()) return;
        if (on) b->press();
        else b->release();
        sprinting_ = on;
        return;
    }
}

// Lets go of stick, sprint and interact. Callers leave the frame without reaching walk(), which
// otherwise sets the stick, so the last push would be left standing.
void AutoPlayer::idle() {
    if (auto* t = engine_.findFirst<Trevant>(true))
        if (auto* stick = t->joyStick.get()) stick->setScriptValue(Vec2(0));
    setSprint(false);
    if (auto* b = heldInteract_.get()) b->release();
    heldInteract_ = nullptr;
}

void AutoPlayer::restartWhenReady() {
    // Leaves the outcome screen up for the pause that beforeFrame() set when it first saw the win
    // or defeat.
    if (uiWait_ > 0) return;
    for (auto* b : engine_.findAll<engine::Button>())
        if (calls(b->onClick, "Restart") && tap(b)) {
            say("restart");
            status_ = "restarting";
            // Keeps the following frames from tapping again while the restart is under way. If no
            // button took the tap, uiWait_ is left alone and the next frame looks again.
            uiWait_ = 5;
            return;
        }
}

// ---- the frame ----

void AutoPlayer::newLevel() {
    // wins_, defeats_ and frame_ are left out because they count over the whole run. replanIn_ and
    // safetyIn_ need no reset either: with goal_ at None the first play() makes a plan, which sets
    // what it needs.
    levelFrames_ = 0;
    uiWait_ = rng_.range(0.4f, 1.2f);
    sawDefeat_ = false;
    sawVictory_ = false;
    keys_ = 0;
    doorOpenSeen_ = false;
    sinceDoorOpen_ = 0;
    // Dropped without a release, since the button belonged to the level before.
    heldInteract_ = nullptr;
    sprinting_ = false;
    goal_ = Goal::None;
    goalKey_ = nullptr;
    route_ = Route();
    order_.clear();
    refuges_.clear();
    fleeing_ = false;
    pressWait_ = 0;
    pressTries_ = 0;
    wiggle_ = 0;
    status_ = "starting the level";
}

void AutoPlayer::beforeFrame(double frameSeconds) {
    // A zero or negative frame time would stop the timers, so it counts as 1/60 s.
    const float dt = float(frameSeconds > 0 ? frameSeconds : 1.0 / 60);
    ++frame_;
    if (wins_ > 0 && !settings_.restartAfterVictory) return;
    GAmeManger* gm = GAmeManger::_instance().get();
    if (!gm || !gm->object().activeInHierarchy()) {
        status_ = "waiting for the level";
        return;
    }
    // A restarted level brings another game manager, so a changed instance is what marks a new
    // level.
    if (level_.get() != gm) {
        level_ = gm;
        newLevel();
    }
    // The level's first frames reset the outcome flags and set up its panels.
    if (++levelFrames_ < 4) return;
    // Ends the tap that pressInteract() began in the last frame. It stands before the outcome and
    // panel checks so that the button comes up even if that press ended the game or opened a
    // dialog.
    if (auto* b = heldInteract_.get()) b->release();
    heldInteract_ = nullptr;
    uiWait_ -= dt;

    // Tested before defeat, so if both flags are set the level counts as won. sawVictory_ makes
    // the win count once although the flag stays set for many frames.
    if (PauseManager::isVictory) {
        idle();
        if (!sawVictory_) {
            sawVictory_ = true;
            ++wins_;
            status_ = "won";
            char line[64];
            std::snprintf(line, sizeof line, "won after %.1f s of game time", engine_.clock().time());
            say(line);
            uiWait_ = rng_.range(0.8f, 1.5f);
        }
        if (settings_.restartAfterVictory) restartWhenReady();
        return;
    }
    if (PauseManager::isDead) {
        idle();
        if (!sawDefeat_) {
            sawDefeat_ = true;
            ++defeats_;
            say("caught");
            uiWait_ = rng_.range(0.8f, 1.5f);
        }
        status_ = "caught";
        if (settings_.restartAfterDefeat) restartWhenReady();
        return;
    }
    if (handlePanels(dt)) return;

    Body b;
    b.trevant = engine_.findFirst<Trevant>();
    b.keys = PlayerInteractions::Instance().get();
    b.door = engine_.findFirst<PlayerLookAtInteractable>();
    if (!b.trevant || !b.keys || !b.door) {
        status_ = "no player in the level";
        return;
    }
    b.object = &b.trevant->object();
    b.camera = b.trevant->playerCamera.get();
    b.stick = b.trevant->joyStick.get();
    b.pad = b.trevant->touchPad.get();
    if (!b.camera || !b.stick || !b.pad) {
        status_ = "the player has no camera or controls";
        return;
    }
    // The controls are hidden while something covers the game: a finger lets go.
    if (!b.stick->object().activeInHierarchy()) {
        idle();
        status_ = "waiting for the controls";
        return;
    }
    b.position = b.object->transform().position();
    // Half the body's height, taken off its centre to find the feet: a capsule of height 2 at
    // scale 0.9 gives 0.9. Without a capsule, 1 is assumed.
    float half = 1;
    if (auto* capsule = b.trevant->capsule.get()) half = capsule->height * 0.5f * b.object->transform().lossyScale().y;
    b.foot = b.position - Vec3(0, half, 0);
    // Paths start from the foot and standing spots are compared with its height, so it is moved
    // onto the mesh when a point lies within 1 m; otherwise the plain estimate stays.
    if (auto* nav = engine_.findSystem<engine::NavSystem>(); nav && nav->hasMesh())
        if (auto p = nav->nearestPoint(b.foot, 1.0f)) b.foot = *p;
    b.eye = b.camera->object().transform().position();
    b.eyeHeight = b.eye.y - b.foot.y;
    b.yaw = yawOf(b.object->transform().forward());
    b.view = bot::viewOf(b.camera->object().transform());
    play(dt, b);
}

// Deals with the first visible panel in the order of the table. It returns true even while it is
// still waiting to tap, so play() never steers behind an open panel.
bool AutoPlayer::handlePanels(float dt) {
    (void)dt;
    GAmeManger& gm = *level_.get();
    struct Panel {
        SceneObject* panel;
        const char* method;
        const char* what;
    };
    const Panel panels[] = {
        {gm.beginPanel.get(), "Play", "pressing Play"},
        {gm.continuePanel.get(), "ContinuetoPlay", "pressing continue"},
        {gm.GotKeyBox.get(), "CloseGotKeyBox", "closing the got-key dialog"},
        {gm.TimeOutPanel.get(), "hideTimeOutPanel", "closing the reminder"},
    };
    for (const Panel& p : panels) {
        if (!p.panel || !p.panel->activeInHierarchy()) continue;
        idle();
        status_ = p.what;
        if (uiWait_ <= 0) {
            if (tap(buttonCalling(p.panel, p.method)) && p.panel == gm.continuePanel.get()) say("playing");
            // Set whether or not the tap landed, so a button that did not accept it is tried again
            // after 0.3 to 0.9 s.
            uiWait_ = rng_.range(0.3f, 0.9f);
        }
        return true;
    }
    return false;
}

// ---- planning on the mesh ----

std::vector<Vec3> AutoPlayer::path(Vec3 from, Vec3 to) const {
    // Without a mesh the way is the straight line, which still gives two corners, the least that
    // planTo() and pathLength() accept.
    auto* nav = engine_.findSystem<engine::NavSystem>();
    if (!nav || !nav->hasMesh()) return {from, to};
    return nav->findPath(from, to);
}

float AutoPlayer::pathLength(Vec3 from, Vec3 to) const {
    auto p = path(from, to);
    if (p.size() < 2) return bot::kUnreachable;
    Route r(std::move(p));
    // A path that ends short of its goal does not reach it.
    if (flatDistance(r.end(), to) > 0.5f) return bot::kUnreachable;
    return r.length();
}

bool AutoPlayer::clearLine(Vec3 from, Vec3 to, const SceneObject* targetObject) const {
    auto* physics = engine_.findSystem<engine::PhysicsSystem>();
    if (!physics) return true;
    const SceneObject* player = nullptr;
    if (auto* t = engine_.findFirst<Trevant>()) player = &t->object();
    // The ray starts at the eye, inside or near the player's own colliders, so each hit on the
    // player moves the start 1 cm past it and casts again. Reaching the target object counts as
    // clear, any other solid blocks, and eight hits on the player without a result count as
    // blocked.
    for (int step = 0; step < 8; ++step) {
        Vec3 d = to - from;
        float len = glm::length(d);
        // Also keeps the division by len below from dividing by zero.
        if (len < 1e-3f) return true;
        auto hit = physics->raycast(from, d, len, engine::LayerMask::all(), engine::TriggerMode::Ignore);
        if (!hit) return true;
        const SceneObject* o = &hit->collider->object();
        if (targetObject && within(o, targetObject)) return true;
        if (!player || !within(o, player)) return false;
        from = hit->point + d / len * 0.01f;  // past the player's own shape
    }
    return false;
}

// Tries 16 directions, 22.5 degrees apart, on rings around the target from 1.6 to 3.4 m. A spot
// must be on the mesh, at the player's floor height, near enough for the eye and in clear view of
// the target; among those of one ring the shortest walk wins. `spot` is written only when true is
// returned.
bool AutoPlayer::standingSpot(const Body& b, Vec3 target, const SceneObject* targetObject, Vec3 sideNormal,
                              Vec3& spot) const {
    auto* nav = engine_.findSystem<engine::NavSystem>();
    if (!nav || !nav->hasMesh()) return false;
    const float sideOfPlayer = glm::dot(b.foot - target, sideNormal);
    float best = bot::kUnreachable;
    for (float r : {1.6f, 2.2f, 2.8f, 3.4f}) {
        for (int i = 0; i < 16; ++i) {
            float a = float(i) * engine::kPi / 8;
            Vec3 c(target.x + r * std::sin(a), b.foot.y, target.z + r * std::cos(a));
            auto m = nav->nearestPoint(c, 0.4f);
            if (!m || std::abs(m->y - b.foot.y) > 0.35f) continue;
            // A zero normal switches this test off. Otherwise both distances along the normal must
            // have the same sign: with the player at 2 and the spot at -1.5 the product is -3, and
            // the spot lies behind the door.
            if (glm::dot(sideNormal, sideNormal) > 0 && glm::dot(*m - target, sideNormal) * sideOfPlayer <= 0) continue;
            Vec3 eye = *m + Vec3(0, b.eyeHeight, 0);
            if (glm::length(eye - target) > kReachWithin) continue;
            if (!clearLine(eye, target, targetObject)) continue;
            // An unreachable spot gets kUnreachable, which cannot beat the starting value of
            // `best`.
            float len = pathLength(b.foot, *m);
            if (len + r * 0.3f < best) {
                best = len + r * 0.3f;
                spot = *m;
            }
        }
        // The nearest ring that offers a spot is close enough; farther rings only cost walking.
        if (std::isfinite(best)) return true;
    }
    return false;
}

const std::vector<Vec3>& AutoPlayer::refuges(const Body& b) {
    // Built once per level and kept until newLevel() clears it. While there is no mesh the list
    // stays empty and the next call tries again.
    if (!refuges_.empty()) return refuges_;
    auto* nav = engine_.findSystem<engine::NavSystem>();
    if (!nav || !nav->hasMesh()) return refuges_;
    // Over the area that the level's keys, patrol points and player span.
    Vec3 lo = b.foot, hi = b.foot;
    auto grow = [&](Vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (auto* k : engine_.findAll<Interactable>(true)) grow(k->object().transform().position());
    for (auto* p : engine_.findAll<GrimbyPatrolling>(true))
        for (auto& pt : p->patrolPoints)
            if (pt) grow(pt->transform().position());
    // A margin of 4 m on every side: keys and patrol points spanning 10 m give a width of 18 m, or
    // 8 grid columns 2.5 m apart.
    lo -= Vec3(4), hi += Vec3(4);
    for (float x = lo.x; x <= hi.x; x += 2.5f)
        for (float z = lo.z; z <= hi.z; z += 2.5f) {
            auto m = nav->nearestPoint(Vec3(x, b.foot.y, z), 1.0f);
            if (!m || std::abs(m->y - b.foot.y) > 0.35f) continue;
            // Neighbouring grid points may land on almost the same mesh point; those within 1.2 m
            // of one already kept are dropped to save path searches later.
            bool near = false;
            for (Vec3 q : refuges_) near = near || flatDistance(q, *m) < 1.2f;
            if (!near) refuges_.push_back(*m);
        }
    return refuges_;
}

// ---- the enemy ----

AutoPlayer::Enemy AutoPlayer::enemy() const {
    Enemy e;
    auto* sw = engine_.findFirst<SwitchAIStates>();
    // With `present` false, callers treat every route as safe and nothing sets off a flight.
    if (!sw) return e;
    e.present = true;
    e.position = sw->object().transform().position();
    e.chasing = sw->playerInSightRange;
    // A sight range of zero or less leaves the default in place, as a missing agent does for the
    // speed.
    if (sw->sightRange > 0) e.sight = sw->sightRange;
    if (auto* agent = sw->object().getComponent<engine::NavAgent>()) e.speed = agent->speed;
    return e;
}

Forecast AutoPlayer::enemyForecast(const Enemy& e, float horizon) const {
    if (!e.present) return {};
    auto* patrol = engine_.findFirst<GrimbyPatrolling>(true);
    // A chasing enemy has left its patrol, so the patrol points say nothing of where it goes. It
    // is taken as standing here; planEscape() works out the pursuit itself.
    if (!patrol || e.chasing) return bot::standing(e.position);
    std::vector<Vec3> points;
    for (auto& p : patrol->patrolPoints)
        if (p) points.push_back(p->transform().position());
    auto finder = [this](Vec3 a, Vec3 b) { return path(a, b); };
    return bot::forecastPatrol(e.position, points, patrol->patrolPointIndex, e.speed, GrimbyPatrolling::kReachDistance,
                               horizon, 0.25f, finder);
}

bool AutoPlayer::safeToWalk(const Route& r, float hold, const Forecast& f) const {
    // An empty forecast is what enemyForecast() gives when there is no enemy.
    if (f.at.empty()) return true;
    const Enemy e = enemy();
    // The enemy must stay farther off than its sight plus the margin for the walk and for `hold`
    // seconds at its end: with a sight of 10 m, more than 13.5 m.
    return bot::closestApproach(r, kWalkSpeed, hold, f, 0, kWalkLook) > e.sight + kSafetyMargin;
}

// ---- playing ----

void AutoPlayer::replanOrderFrom(const Body& b) {
    // Sets order_ to the active keys in the order to fetch them, starting from where the player
    // stands now. It is called when order_ is empty, which play() brings about after each key
    // taken, as the start has moved by then.
    std::vector<SceneObject*> keys;
    for (auto* k : engine_.findAll<Interactable>())
        if (k->object().activeInHierarchy()) keys.push_back(&k->object());
    // Nodes: the player, the keys (at a floor point below each), the door.
    std::vector<Vec3> node{b.foot};
    auto* nav = engine_.findSystem<engine::NavSystem>();
    for (auto* k : keys) {
        Vec3 c = centreOf(*k);
        Vec3 floor(c.x, b.foot.y, c.z);
        Vec3 spot;
        // Best is a spot from which the key can be taken; next the mesh within 3 m of it; failing
        // both, the floor point under the key itself.
        if (standingSpot(b, c, k, Vec3(0), spot)) floor = spot;
        else if (nav && nav->hasMesh())
            if (auto m = nav->nearestPoint(floor, 3.0f)) floor = *m;
        node.push_back(floor);
    }
    Vec3 doorAt = b.foot;
    if (auto* d = b.door->doorOpenRotation.get()) doorAt = centreOf(d->object());
    node.push_back(Vec3(doorAt.x, b.foot.y, doorAt.z));
    const size_t n = node.size();
    std::vector<std::vector<float>> dist(n, std::vector<float>(n, bot::kUnreachable));
    // The last node, the door, is not moved onto the mesh, so a path to it could end short and
    // read as unreachable. The straight distance is used for it instead.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j) dist[i][j] = j == n - 1 ? flatDistance(node[i], node[j]) : pathLength(node[i], node[j]);
    order_.clear();
    // Node 0 is the player, so node k is keys[k - 1]: with three keys the nodes are 0 to 4, and a
    // 2 in the tour means keys[1].
    for (int k : bot::orderTour(dist)) order_.push_back(keys[size_t(k - 1)]);
}

// Members are written only after the last check, so a false result leaves the current goal and
// route as they were.
bool AutoPlayer::planTo(const Body& b, Goal g, SceneObject* key) {
    Vec3 spot, look(0);
    bool hasLook = true;
    if (g == Goal::Key) {
        look = centreOf(*key);
        if (!standingSpot(b, look, key, Vec3(0), spot)) return false;
    } else if (g == Goal::Door) {
        auto* d = b.door->doorOpenRotation.get();
        if (!d) return false;
        const engine::Collider* c = d->object().getComponentInChildren<engine::Collider>();
        look = centreOf(d->object());
        // The collider's forward axis, laid flat, is taken as the way through the door.
        // standingSpot() then keeps to the player's side, from which the door can be reached.
        Vec3 normal = c ? c->object().transform().forward() : Vec3(0, 0, 1);
        normal.y = 0;
        if (!standingSpot(b, look, &d->object(), normal, spot)) return false;
    } else if (g == Goal::Exit) {
        auto* exit = engine_.findFirst<EndGameTrigger>();
        if (!exit) return false;
        Vec3 c = centreOf(exit->object());
        spot = Vec3(c.x, b.foot.y, c.z);
        if (auto* nav = engine_.findSystem<engine::NavSystem>(); nav && nav->hasMesh())
            if (auto m = nav->nearestPoint(spot, 1.5f)) spot = *m;
        // The exit is walked into, not pressed. Without a look target walk() faces along the
        // route, and play() does not touch the interact button.
        hasLook = false;
    } else {
        return false;
    }
    auto corners = path(b.foot, spot);
    if (corners.size() < 2) return false;
    goal_ = g;
    goalKey_ = key;
    goalLook_ = look;
    goalHasLook_ = hasLook;
    route_ = Route(std::move(corners));
    pressTries_ = 0;
    return true;
}

// Takes the first option whose route is safe from the enemy, and falls back on planEscape() when
// none is. Both timers are set first, so whatever comes out is looked at again within 3 s.
void AutoPlayer::chooseGoal(const Body& b) {
    replanIn_ = 3;
    safetyIn_ = 0.5f;
    const Enemy e = enemy();
    const Forecast f = e.present ? enemyForecast(e, 45) : Forecast{};

    // The goals in the order the game wants them.
    struct Option {
        Goal goal;
        SceneObject* key;
    };
    std::vector<Option> options;
    if (keys_ < kKeysNeeded) {
        if (order_.empty()) replanOrderFrom(b);
        // All the remaining keys are offered in tour order, so if the enemy blocks the way to the
        // first, the next one is tried.
        for (auto& k : order_)
            if (k && k->activeInHierarchy()) options.push_back({Goal::Key, k.get()});
    }
    // The door is also tried when no active key is left, even if the count falls short. Once it is
    // open there is no option until it has swung for 1.8 s, and the player waits.
    if (keys_ >= kKeysNeeded || options.empty()) {
        if (!b.door->_exitDoorOpen) options.push_back({Goal::Door, nullptr});
        else if (sinceDoorOpen_ >= kDoorSwing) options.push_back({Goal::Exit, nullptr});
    }

    std::optional<Vec3> wanted;  // where the game wants the player next
    for (const Option& o : options) {
        Goal before = goal_;
        Route keep = route_;
        auto keepKey = goalKey_;
        if (!planTo(b, o.goal, o.key)) continue;
        if (!wanted) wanted = route_.end();
        // Walking into the exit ends the goal at once, while a key or the door keeps the player in
        // place for 2.5 s, which must be safe too.
        const float hold = o.goal == Goal::Exit ? 0 : kPressHold;
        if (!e.present || safeToWalk(route_, hold, f)) {
            if (o.goal == Goal::Key) {
                int n = keys_ + 1;
                status_ = "walking to key " + std::to_string(n) + " of " + std::to_string(kKeysNeeded) + " (" +
                          o.key->name() + ") at " + where(route_.end());
            } else if (o.goal == Goal::Door) {
                status_ = "walking to the exit door at " + where(route_.end());
            } else {
                status_ = "walking into the exit at " + where(route_.end());
            }
            return;
        }
        // Undoes the unsafe plan. The look target is not put back: from here the loop either makes
        // another plan or ends in planEscape(), which switches it off.
        goal_ = before;
        route_ = keep;
        goalKey_ = keepKey;
    }
    if (options.empty()) {
        goal_ = Goal::Hide;
        route_ = Route();
        status_ = b.door->_exitDoorOpen ? "waiting for the door to swing open" : "nothing left to do";
        return;
    }
    // Nothing is safe to start now: wait somewhere safe, as near the goal as safety allows.
    planEscape(b, false, wanted);
}

// Scores staying put and the routes to refuges by how near the enemy would come, and takes the
// best even if none is truly safe. `toward`, where given, draws the choice to the place the game
// wants next.
void AutoPlayer::planEscape(const Body& b, bool chased, std::optional<Vec3> toward) {
    const Enemy e = enemy();
    const Forecast f = enemyForecast(e, 30);
    // Planning at sprint speed asks for more stamina than the 1 at which walk() stops sprinting,
    // so that a route is not judged by a speed that fails at once.
    const bool canSprint = b.trevant->staminaInternal > 5;
    const float speed = chased && canSprint ? kSprintSpeed : kWalkSpeed;
    const float safe = e.sight + kSafetyMargin;

    struct Choice {
        Route route;
        float score = -1e9f;  // closest approach, capped: beyond safety all are alike
        float rank = 1e9f;    // lower is better among the safe ones
    };
    std::optional<Choice> best;
    auto consider = [&](Route route) {
        Choice c;
        if (chased) {
            // The enemy comes straight at where the player is, at its own speed.
            Vec3 g = e.position;
            c.score = 1e9f;
            // Follows the pursuit for 2 s beyond arrival: a 10 m route at 5 m/s is checked from 0
            // to 4 s in quarter seconds.
            const float total = route.length() / speed + 2;
            for (float t = 0; t <= total; t += 0.25f) {
                Vec3 me = route.pointAt(t * speed);
                Vec3 d = me - g;
                d.y = 0;
                float len = glm::length(d);
                c.score = std::min(c.score, len);
                // One step of the pursuit, no longer than the gap, so that the enemy does not
                // overshoot the player and bounce about.
                if (len > 1e-3f) g += d / len * std::min(len, e.speed * 0.25f);
            }
        } else {
            c.score = bot::closestApproach(route, kWalkSpeed, kRefugeLook, f);
        }
        // With a sight of 10 m the cap is 14.5: routes that keep 16 m and 30 m away then score the
        // same, and the rank decides between them.
        c.score = std::min(c.score, safe + 1);
        c.rank = route.length() * 0.3f;
        // Added only for safe routes, as the rank matters most among those. A 10 m route ending 6
        // m of walking from the wanted place ranks 3 + 6 = 9.
        if (!chased && toward && c.score > safe) c.rank += pathLength(route.end(), *toward);
        const bool better = !best || c.score > best->score + 0.01f ||
                            (std::abs(c.score - best->score) <= 0.01f && c.rank < best->rank);
        // Moved last, because the score and rank above still read the route.
        c.route = std::move(route);
        if (better) best = std::move(c);
    };
    // Two equal corners make a route that is not empty but has no length, so standing still
    // competes with the refuges; it is cleared below if it wins.
    if (!chased) consider(Route({b.foot, b.foot}));  // staying put
    for (Vec3 r : refuges(b)) {
        float away = flatDistance(r, b.foot);
        // Nearer than 2 m gains nothing over staying, and beyond 25 m the path search is not worth
        // its cost.
        if (away < 2 || away > 25) continue;
        Route route(path(b.foot, r));
        if (route.empty() || route.length() > 30) continue;
        consider(std::move(route));
    }
    goal_ = chased ? Goal::Flee : Goal::Hide;
    goalHasLook_ = false;
    route_ = best ? best->route : Route();
    // Shorter than the 3 s of an ordinary goal, as the enemy moves on and a refuge soon goes
    // stale.
    replanIn_ = 0.5f;
    if (route_.empty() || route_.length() < 0.1f) {
        route_ = Route();
        status_ = "waiting for Grimby to pass at " + where(b.foot);
    } else {
        status_ = std::string(chased ? "fleeing Grimby" : "keeping away from Grimby") + " toward " +
                  where(route_.end()) + " from " + where(b.foot);
    }
}

// Turns the view by adding finger movement to the touch pad, and does nothing while the pad is
// hidden or off.
void AutoPlayer::look(float dt, const Body& b, ViewAngles want) {
    if (!b.pad->object().activeInHierarchy() || !b.pad->isActiveAndEnabled()) return;
    const Trevant& t = *b.trevant;
    bot::LookResponse r;
    r.padSecondsPerPixel = kits::TouchPad::kSecondsPerPixel;
    float fov = b.camera->fieldOfView;
    // The sensitivity changes with the zoom: with a base field of view of 60, a current one of 54
    // and a factor of 1, it is 1 lower than the plain setting.
    r.sensitivity = t.mouseSensitivity + (t.baseCamFOV - fov) * t.fOVToMouseSensitivity / -6.0f;
    r.invertX = t.mouseInputInversion == InvertMouseInput::X || t.mouseInputInversion == InvertMouseInput::Both;
    r.invertY = t.mouseInputInversion == InvertMouseInput::Y || t.mouseInputInversion == InvertMouseInput::Both;
    // If the last frame did not look, what the controller remembers is out of date and would
    // distort the first movement.
    if (lastLookFrame_ != frame_ - 1) lookControl_.reset();
    lastLookFrame_ = frame_;
    Vec2 px = lookControl_.pixelsFor(b.view, want, dt, r);
    if (px != Vec2(0)) b.pad->addScriptMovement(px);
}

// Runs on every frame of play(), fleeing or not. It sets stick, sprint and view from route_; with
// an empty route the stick goes to zero and the player stands.
void AutoPlayer::walk(float dt, const Body& b) {
    Vec2 stick(0);
    bool arrived = route_.empty();
    Vec3 ahead = b.foot;
    // While a step back lasts, the route is ignored; steering by it would push the player into the
    // same obstacle again.
    if (wiggle_ > 0) {
        wiggle_ -= dt;
        stick = wiggleStick_;
    } else if (!route_.empty()) {
        ahead = route_.steerPoint(b.foot, 0.45f);
        float left = flatDistance(b.foot, route_.end());
        arrived = left < 0.3f;
        if (!arrived) {
            bool last = route_.nextCorner() + 1 >= route_.corners().size();
            stick = bot::stickToward(b.foot, ahead, b.yaw, last ? 0.8f : 0.0f);
        }
    }
    b.stick->setScriptValue(stick);
    setSprint(fleeing_ && b.trevant->staminaInternal > 1 && glm::length(stick) > 0.5f);

    // Look at what is to be taken once near it; else where the walk goes.
    ViewAngles want = b.view;
    // Turning starts 5.7 m from the target, before the press is possible, so the aim has settled
    // by the time the player arrives.
    if (goalHasLook_ && (arrived || glm::length(b.eye - goalLook_) < kReachWithin + 1.5f)) {
        want = bot::anglesToward(b.eye, goalLook_);
    } else if (!arrived && flatDistance(b.foot, ahead) > 0.2f) {
        want = {bot::anglesToward(b.foot, ahead).yaw, -5};
    }
    look(dt, b, want);

    // Stuck against something the mesh does not know: step back and aside, then plan again.
    stuckClock_ += dt;
    // Compares places 1.2 s apart. Walking would cover about 3 m in that time, so less than 0.25 m
    // with the stick pushed means stuck.
    if (stuckClock_ >= 1.2f) {
        if (glm::length(stick) > 0.5f && wiggle_ <= 0 && flatDistance(stuckFrom_, b.foot) < 0.25f) {
            wiggle_ = 0.5f;
            wiggleStick_ = Vec2(rng_.range(0, 2) ? 0.7f : -0.7f, -0.7f);
            replanIn_ = 0;
        }
        stuckClock_ = 0;
        stuckFrom_ = b.foot;
    }
}

void AutoPlayer::play(float dt, const Body& b) {
    // Progress since the last frame.
    for (; keys_ < b.keys->keysCollected; ++keys_) {
        say("key " + std::to_string(keys_ + 1) + " of " + std::to_string(kKeysNeeded));
        goal_ = Goal::None;
        order_.clear();
    }
    if (b.door->_exitDoorOpen) {
        if (!doorOpenSeen_) {
            doorOpenSeen_ = true;
            say("door open");
            goal_ = Goal::None;
        }
        sinceDoorOpen_ += dt;
    }
    pressWait_ -= dt;
    replanIn_ -= dt;
    safetyIn_ -= dt;

    const Enemy e = enemy();
    if (e.present) {
        const float d = flatDistance(b.foot, e.position);
        // Flight starts below sight + 0.5 m and ends beyond sight + 1.5 m. With a sight of 10 m
        // that is 10.5 and 11.5, and in between the present state holds, so the player does not
        // flicker between the two.
        const bool chased = e.chasing || d < e.sight + 0.5f;
        if (chased) {
            if (!fleeing_) {
                fleeing_ = true;
                say("fleeing");
                // Forces an escape plan in this same frame; after that planEscape() sets its own
                // interval of half a second.
                replanIn_ = 0;
            }
            if (replanIn_ <= 0) planEscape(b, true);
        } else if (fleeing_ && d > e.sight + 1.5f) {
            fleeing_ = false;
            say("resuming");
            goal_ = Goal::None;
        }
    } else {
        fleeing_ = false;
    }

    if (!fleeing_) {
        const bool stale = goal_ == Goal::None || replanIn_ <= 0 ||
                           (goal_ == Goal::Key && !(goalKey_ && goalKey_->activeInHierarchy())) ||
                           (goal_ == Goal::Hide && replanIn_ <= 0);
        // Keep to the current goal while it stays safe; once at it, only the press counts.
        bool atGoal = !route_.empty() && flatDistance(b.foot, route_.end()) < 0.5f;
        // With no enemy about, a player already in place for a key or the door stays there and
        // goes on pressing. With one present the goal is chosen anew even there, since waiting may
        // have become unsafe.
        if (stale && !(atGoal && (goal_ == Goal::Key || goal_ == Goal::Door) && !e.present)) {
            chooseGoal(b);
        } else if (e.present && safetyIn_ <= 0 && (goal_ == Goal::Key || goal_ == Goal::Door)) {
            safetyIn_ = 0.5f;
            // Only what is left of the walk is checked, from the present foot point, with the
            // enemy forecast made anew.
            Route rest(path(b.foot, route_.end()));
            if (!safeToWalk(rest, kPressHold, enemyForecast(e, 45))) chooseGoal(b);
        }
    }

    walk(dt, b);

    // Taking a key or opening the door: the interact button shows while it is in reach and in
    // view; one tap, then time to see it work.
    if ((goal_ == Goal::Key || goal_ == Goal::Door) && goalHasLook_ && !fleeing_) {
        const float reach = glm::length(b.eye - goalLook_);
        const bool shown = b.keys->KeyButton && b.keys->KeyButton->activeInHierarchy();
        // The view was read before walk() turned it, so a turn made in this frame counts from the
        // next one.
        const float err = bot::aimError(b.view, bot::anglesToward(b.eye, goalLook_));
        if (reach < kReachWithin + 0.6f && shown && err < 4 && pressWait_ <= 0) {
            pressInteract();
            pressWait_ = 1.0f;
            // The fifth press without a new plan gives up, and with no goal the next frame chooses
            // again. planTo() sets the count back to zero for each plan.
            if (++pressTries_ > 4) {
                // The press does not take here: try from elsewhere.
                pressTries_ = 0;
                goal_ = Goal::None;
            }
        }
    }
}

}  // namespace game
