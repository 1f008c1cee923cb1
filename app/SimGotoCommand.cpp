// The sim's `goto ADDR DIST`: puts the player DIST metres from the centre of an object's collider,
// on a navigation-mesh point from which nothing solid stands between the eye and that centre,
// looking at it, at rest. DIST 0 puts the player at the centre itself.
#include <cmath>
#include <optional>

#include "app/Sim.h"
#include "engine/core/Camera.h"
#include "engine/core/Text.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/player/Trevant.h"

namespace app {

namespace {

using engine::Vec3;

constexpr int kRingPoints = 48;          // candidate standing points around the centre
constexpr float kRingTolerance = 0.3f;   // metres a mesh point may lie off the ring
constexpr float kGroundProbe = 50.0f;    // metres searched below a point for the floor

bool within(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The world centre of the object's collider (the addressed one, else its first, else the
// first of a descendant); the object's own position when it has none.
Vec3 centreOf(const SimContext::Target& t) {
    engine::Collider* c = dynamic_cast<engine::Collider*>(t.component);
    if (!c) c = t.object->getComponentInChildren<engine::Collider>();
    if (!c) return t.object->transform().position();
    return c->object().transform().transformPoint(c->shapeParams().center);
}

// Height of the object's origin above the bottom of its body shape.
float footToOrigin(const engine::SceneObject& body) {
    const engine::Collider* c = body.getComponent<engine::CharacterController>();
    if (!c) c = body.getComponent<engine::Collider>();
    if (!c) return 0;
    engine::ShapeParams s = c->shapeParams();
    float half = s.kind == engine::ShapeKind::Box      ? s.size.y * 0.5f
                 : s.kind == engine::ShapeKind::Sphere ? s.radius
                                                       : s.height * 0.5f;
    return (half - s.center.y) * body.transform().lossyScale().y;
}

// Nothing solid between `from` and `to` but the player's and the target's own shapes.
bool clearLine(engine::PhysicsSystem* physics, Vec3 from, Vec3 to, const engine::SceneObject* player,
               const engine::SceneObject* target) {
    if (!physics) return true;
    for (int step = 0; step < 8; ++step) {
        Vec3 d = to - from;
        float len = glm::length(d);
        if (len < 1e-4f) return true;
        auto hit = physics->raycast(from, d, len, engine::LayerMask::all(), engine::TriggerMode::Ignore);
        if (!hit) return true;
        const engine::SceneObject* o = &hit->collider->object();
        if (within(o, target)) return true;
        if (!within(o, player)) return false;
        from = hit->point + d / len * 0.01f;  // step past the player's own shape
    }
    return false;
}

// Where the feet stand near p: the floor below it, moved onto the mesh when there is one.
std::optional<Vec3> groundNear(engine::Engine& e, engine::PhysicsSystem* physics, Vec3 p, const engine::SceneObject* player) {
    std::optional<Vec3> floor;
    if (physics) {
        Vec3 from = p;
        for (int step = 0; step < 8 && !floor; ++step) {
            auto hit = physics->raycast(from, {0, -1, 0}, kGroundProbe, engine::LayerMask::all(), engine::TriggerMode::Ignore);
            if (!hit) break;
            if (!within(&hit->collider->object(), player)) floor = hit->point;
            else from = hit->point - Vec3(0, 0.01f, 0);
        }
    }
    if (auto* nav = e.findSystem<engine::NavSystem>(); nav && nav->hasMesh()) return nav->nearestPoint(floor ? *floor : p, 1.0f);
    return floor;
}

struct Player {
    engine::SceneObject* body = nullptr;
    game::Trevant* trevant = nullptr;
    engine::SceneObject* eye = nullptr;  // the camera's object, if the player has one
};

Player findPlayer(engine::Engine& e) {
    Player p;
    if ((p.trevant = e.findFirst<game::Trevant>(true))) {
        p.body = &p.trevant->object();
        if (engine::Camera* cam = p.trevant->playerCamera.get()) p.eye = &cam->object();
    } else if (auto* cc = e.findFirst<engine::CharacterController>(true)) {
        p.body = &cc->object();
    }
    if (p.body && !p.eye)
        if (auto* cam = p.body->getComponentInChildren<engine::Camera>()) p.eye = &cam->object();
    return p;
}

void place(engine::Engine& e, const Player& p, Vec3 bodyPosition) {
    engine::SceneObject& body = *p.body;
    if (auto* rb = body.getComponent<engine::RigidBody>()) {
        rb->setPosition(bodyPosition);
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    } else {
        body.transform().setPosition(bodyPosition);
    }
    if (p.trevant) {
        p.trevant->yVelocity = 0;
        p.trevant->followVelocity = Vec3(0);
        p.trevant->previousPosition = bodyPosition;
        p.trevant->previousVelocity = Vec3(0);
        p.trevant->miscRefVel = Vec3(0);
    }
    if (auto* physics = e.findSystem<engine::PhysicsSystem>()) {
        if (auto* cc = body.getComponent<engine::CharacterController>()) physics->colliderMoved(*cc);
        physics->markDirty();
        physics->sync();
    }
}

// Body yaw and eye pitch (degrees, positive looks down) toward a point.
void look(const Player& p, float yaw, float pitch) {
    if (p.trevant) {
        game::Trevant& t = *p.trevant;
        // The controller turns the body by followAngles.y + originalRotation.y and the camera by
        // originalRotation.x - followAngles.x; snapping sets both angle sets at once.
        t.RotateCamera({t.originalRotation.x - pitch, yaw - t.originalRotation.y}, true);
    }
    // Applied here too, so that the pose holds even while the controller is paused.
    p.body->transform().setLocalEulerAngles({0, yaw, 0});
    if (p.eye && p.eye != p.body) p.eye->transform().setLocalEulerAngles({pitch, 0, 0});
}

void gotoCommand(SimContext& s, const ScriptCommand& c) {
    engine::Engine& e = s.engine;
    SimContext::Target target = s.resolve(c.args[0], c.line);
    float dist = 0;
    if (!engine::parseFloat(c.args[1], dist) || !std::isfinite(dist) || dist < 0)
        throw ScriptError(c.line, "goto: the distance \"" + c.args[1] + "\" is not a number of 0 or more");
    Player p = findPlayer(e);
    if (!p.body) throw ScriptError(c.line, "goto: the scene has no Trevant and no CharacterController");

    const Vec3 centre = centreOf(target);
    if (dist == 0) {
        place(e, p, centre);
        return;
    }

    auto* physics = e.findSystem<engine::PhysicsSystem>();
    if (physics) physics->sync();
    const Vec3 bodyNow = p.body->transform().position();
    const float eyeHeight = p.eye ? p.eye->transform().position().y - bodyNow.y : 0.0f;
    const float feet = footToOrigin(*p.body);

    // Start the ring on the player's side, so that repeated gotos do not jump about.
    Vec3 away = bodyNow - centre;
    float startAngle = std::hypot(away.x, away.z) > 1e-3f ? std::atan2(away.x, away.z) : 0.0f;
    for (int i = 0; i < kRingPoints; ++i) {
        // 0, +1, -1, +2, -2, ... steps from the start angle.
        int k = (i + 1) / 2 * (i % 2 ? 1 : -1);
        float a = startAngle + float(k) * 2.0f * engine::kPi / kRingPoints;
        Vec3 ring = centre + Vec3(std::sin(a), 0, std::cos(a)) * dist;
        auto ground = groundNear(e, physics, ring, p.body);
        // With no world to stand on at all, the eye is put at the centre's height.
        if (!ground && physics) continue;
        Vec3 stand = ground ? *ground + Vec3(0, feet, 0) : ring - Vec3(0, eyeHeight, 0);
        if (std::abs(std::hypot(stand.x - centre.x, stand.z - centre.z) - dist) > kRingTolerance) continue;
        Vec3 eye = stand + Vec3(0, eyeHeight, 0);
        if (!clearLine(physics, eye, centre, p.body, target.object)) continue;

        place(e, p, stand);
        Vec3 d = centre - eye;
        float yaw = std::atan2(d.x, d.z) * engine::kRadToDeg;
        float pitch = std::atan2(-d.y, std::hypot(d.x, d.z)) * engine::kRadToDeg;
        look(p, yaw, pitch);
        return;
    }
    throw ScriptError(c.line, "goto: no standing point " + c.args[1] + " m from " + c.args[0] +
                                  " with a clear line of sight");
}

}  // namespace

void addGotoSimCommand(SimCommandTable& table) { table["goto"] = gotoCommand; }

}  // namespace app
