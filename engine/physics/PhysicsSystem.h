#pragma once
// The physics world of an engine: colliders, bodies, queries and the notifications of each
// fixed step. Bullet lives behind this interface; nothing here names a Bullet type.
//
// Notifications, delivered after each step to every enabled component of the objects concerned
// (each call guarded, so a failing behaviour is logged and the rest still hear):
//  - onTriggerEnter(other) once per entry of a collider into a trigger volume, on the trigger's
//    object; the entering collider's object hears onTriggerEnter(trigger) as well. A pair counts
//    only when one side has a RigidBody or a CharacterController; two triggers never meet.
//  - onCollisionBegin / Persist (once per step while touching) / End between solid colliders,
//    on both objects, each seeing the other collider and normals pointing toward itself.
// Collisions happen where a dynamic body is involved; kinematic and static shapes never
// collide with each other. Layers filter queries only: every layer collides with every layer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/Collider.h"

namespace engine {

class Engine;
class RigidBody;
class CharacterController;
namespace physics_detail { struct World; }

enum class TriggerMode { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;  // metres from the origin
};

// A sweep of a shape: how far it travelled before touching, and what it touched.
struct SweepHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float fraction = 1;  // of the swept displacement
};

class PhysicsSystem : public System {
public:
    static constexpr float kStep = 0.02f;  // seconds, the engine's fixed step

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    void setGravity(Vec3 g);
    Vec3 gravity() const { return gravity_; }

    // The closest hit within maxDistance (a hit at exactly maxDistance counts); direction need
    // not be unit length (a zero one hits nothing).
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask = LayerMask::defaultRaycast(),
                                      TriggerMode triggers = TriggerMode::Collide);
    // Whether any collider touches or lies inside the sphere: overlapSphere without the list,
    // so a test made every frame allocates nothing.
    bool checkSphere(Vec3 center, float radius, LayerMask mask = LayerMask::all(),
                     TriggerMode triggers = TriggerMode::Collide);
    // Colliders touching or inside the sphere, each once, in the world's order.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::all(),
                                         TriggerMode triggers = TriggerMode::Collide);
    // Sweeps a y-axis capsule (full height, caps included) from `from` to `to` against solid
    // colliders, leaving `ignore`'s object out.
    std::optional<SweepHit> capsuleCast(Vec3 from, Vec3 to, float radius, float height,
                                        LayerMask mask = LayerMask::all(), const SceneObject* ignore = nullptr);
    // Solid colliders the capsule penetrates, with the push (direction × depth) that frees it.
    std::vector<std::pair<Collider*, Vec3>> capsulePenetrations(Vec3 center, float radius, float height,
                                                                const SceneObject* ignore = nullptr);

    // Materials named in scene data, shared by name (see PhysicsMaterial.h).
    std::shared_ptr<PhysicsMaterial> material(const std::string& name) const;
    void addMaterial(std::shared_ptr<PhysicsMaterial> m);

    // Brings the world up to date with the scene now (done before each step and before a
    // query when colliders were added, removed, switched or moved by a character controller).
    void sync();
    int bodyCount() const;  // objects in the world, for tests

    // System phases.
    void physicsStep(float dt) override;
    void afterPhysicsStep() override;
    void sceneUnloading() override;

    // For colliders and bodies.
    void registerCollider(Collider& c);
    void unregisterCollider(Collider& c);
    void registerBody(RigidBody& b);
    void unregisterBody(RigidBody& b);
    void markDirty() { dirty_ = true; }
    // A character controller moved its object: its shape follows at once.
    void colliderMoved(Collider& c);

private:
    // Brings the world up to date for a query: colliders, and the layers of their objects.
    void prepareQuery();
    void readLayers();

    Engine& engine_;
    std::unique_ptr<physics_detail::World> world_;
    Vec3 gravity_{0, -9.81f, 0};
    bool dirty_ = true;
    std::uint64_t layersSeen_ = 0;  // the engine's count of layer changes when last read
    std::uint64_t activitySeen_ = ~std::uint64_t(0);  // its count of activity changes at the last sync
    std::vector<std::shared_ptr<PhysicsMaterial>> materials_;
};

}  // namespace engine
