#pragma once
// Inside of the physics system: the Bullet world and what each collider has in it. Only the
// physics library's own sources include this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {
class RigidBody;
}

namespace engine::physics_detail {

// How a collider takes part. Filter groups follow from it (see groupOf/maskOf).
enum class Role { Static, Kinematic, Dynamic, StaticTrigger, BodyTrigger };

// Aligned, with what the still check reads of every record at every step at the front: those
// fields lie in the record's first two cache lines, where they were spread over five.
struct alignas(64) ColliderRecord {
    Collider* collider = nullptr;
    // Set when the collider is exactly a BoxCollider (most of a level): the still test reads its
    // fields directly instead of building its shape data through the virtual call every step.
    const BoxCollider* plainBox = nullptr;
    RigidBody* body = nullptr;     // the body this collider is the shape of (Dynamic, or its kinematic form)
    Transform* transform = nullptr;  // its object's, which lives as long as the collider
    // Its user index 2 holds the collider's layer as a mask bit, so a query's filter turns
    // away the candidates of other layers without reaching the record or the collider.
    std::unique_ptr<btCollisionObject> object;
    // The transform's world version when pose and scale were last read: while it holds and
    // the shape data is the same, the collider stands as Bullet has it.
    std::uint32_t transformVersion = 0;
    Role role = Role::Static;
    bool inWorld = false;
    bool current = false;
    bool isRigid = false;          // object is a btRigidBody (the shape of a body)
    bool placed = false;           // role and body decided since the last structural change
    ShapeParams params;

    unsigned long long seq = 0;  // the collider's creation sequence: stable order and pair keys
    const SceneObject* bodyRoot = nullptr;  // colliders of one body never meet each other

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCompoundShape> offset;  // carries the centre offset when there is one
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    bool unusable = false;  // bad shape data, logged once; kept out of the world
    Vec3 scale{0};

    Vec3 pos{0};
    Quat rot{1, 0, 0, 0};
    // Body settings last handed to Bullet.
    float mass = -1;
    int constraints = -1;
    int useGravity = -1;
    int ccd = -1;
    float drag = -1, angularDrag = -1;

    btCollisionShape* usedShape() const { return offset ? static_cast<btCollisionShape*>(offset.get()) : shape.get(); }
    btRigidBody* rigid() const { return isRigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

struct Touch {
    unsigned long long ka = 0, kb = 0;  // sequences, ka < kb
    Ref<Collider> a, b;
    bool trigger = false;
    int first = 0, count = 0;  // contacts in the step's buffer, normals toward a
};

enum class EventKind { TriggerEnter, Begin, Persist, End };
struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    int first = 0, count = 0;  // contacts, normals toward a
};

struct World {
    World();
    ~World();

    // Bullet's default pools hold 4,096 contact manifolds and algorithms (about 4 MB, all of
    // it touched at start); a level of a hundred colliders with one moving body uses a few
    // dozen. Past the pool Bullet takes memory from the heap, so a busier scene still works.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderRecord>> records;  // registration order
    // The records simulated as dynamic bodies (a level has one or two among hundreds), in
    // registration order, so the step hands velocities over and reads poses back without
    // walking every collider. Made again by a sync in which any collider joined or left them
    // (a structural change, a body switched kinematic or off, a collider switched off).
    std::vector<ColliderRecord*> dynamics;
    std::vector<RigidBody*> bodies;

    std::vector<Touch> touching, touchingNext;
    std::vector<ContactPoint> contacts, contactsNext;
    std::vector<Event> events;
    std::vector<ContactPoint> eventContacts;
    // Reused by every notification pass of a step, so that hearing of contacts allocates
    // nothing once they have grown: the listeners of one object, and what each side is told.
    std::vector<Ref<Component>> listeners;
    Collision seenByA, seenByB;
};

}  // namespace engine::physics_detail
