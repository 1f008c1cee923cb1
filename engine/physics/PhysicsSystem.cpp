/*
 * Mirrors the scene's colliders and rigid bodies into a Bullet world, steps it, and answers ray,
 * sphere and capsule queries against it. Registration only creates a record and sets dirty_;
 * sync() later gives the record a role, a shape and a Bullet object, and repeats just the parts
 * that changed. physicsStep() syncs, pushes velocities and forces in, steps, copies poses back and
 * queues touch events by comparing this step's contacts with the last one's. afterPhysicsStep()
 * then delivers those events, so that listeners run when the lists are no longer being built.
 * Queries sync first only if registration changed something, and otherwise see the poses last
 * handed over.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bits 6 to 10 stay clear of Bullet's built-in filter groups, which use bits 0 to 5.
constexpr int kGroupDynamic = 1 << 6;
constexpr int kGroupStatic = 1 << 7;
constexpr int kGroupKinematic = 1 << 8;
constexpr int kGroupStaticTrigger = 1 << 9;
constexpr int kGroupBodyTrigger = 1 << 10;
// A contact closer than this counts as touching (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.01f;

int groupOf(Role r) {
    switch (r) {
        case Role::Static: return kGroupStatic;
        case Role::Kinematic: return kGroupKinematic;
        case Role::Dynamic: return kGroupDynamic;
        case Role::StaticTrigger: return kGroupStaticTrigger;
        case Role::BodyTrigger: return kGroupBodyTrigger;
    }
    return kGroupStatic;
}
// Static and kinematic shapes never pair with each other; triggers never pair with triggers.
int maskOf(Role r) {
    // The table has to stay symmetric, since the filter wants each side's mask to accept the
    // other's group. Adding a group to one role without the reverse entry has no effect.
    switch (r) {
        case Role::Dynamic:
            return kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupStaticTrigger | kGroupBodyTrigger;
        case Role::Static: return kGroupDynamic | kGroupBodyTrigger;
        case Role::Kinematic: return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
        case Role::StaticTrigger: return kGroupDynamic | kGroupKinematic;
        case Role::BodyTrigger: return kGroupDynamic | kGroupKinematic | kGroupStatic;
    }
    return 0;
}

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 toVec(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
// The scene's quaternion is built with w first, while Bullet's takes x, y, z, w; mixing the two
// orders gives a wrong rotation without any error.
Quat toQuat(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

// The user pointer is set in createObject(). Query probes never get one, so they come back as null
// and callers must check.
ColliderRecord* recordOf(const btCollisionObject* o) {
    return o ? static_cast<ColliderRecord*>(o->getUserPointer()) : nullptr;
}

// Pairs made of one body's own colliders are left out before Bullet looks at them.
struct SameBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Installing a filter callback replaces Bullet's own group and mask test, so it has to be
        // repeated here.
        bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        if (!collides) return false;
        auto* a = recordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = recordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // Colliders of one object without any body share that object as bodyRoot, so they do not
        // pair with each other either.
        return !(a && b && a->bodyRoot == b->bodyRoot);
    }
};

// Bullet calls this for objects flagged with CF_CUSTOM_MATERIAL_CALLBACK, and the values written
// here replace the friction and restitution it combined itself.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    auto* a = recordOf(w0->getCollisionObject());
    auto* b = recordOf(w1->getCollisionObject());
    if (!a || !b) return false;
    cp.m_combinedFriction = combineFriction(a->collider->material.get(), b->collider->material.get());
    cp.m_combinedRestitution = combineBounce(a->collider->material.get(), b->collider->material.get());
    return true;
}

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The layer must be 0 to 31. Shifting an unsigned 1 keeps layer 31 well defined, and
// queryAccepts() casts the stored int back to unsigned before testing it.
int layerBit(const Collider& c) { return int(1u << c.layer()); }

// A query's filter runs for every collider whose box the query's box meets (all of them for a
// sight sphere over the house), so the layer, the usual reason to refuse, is read first and
// from the Bullet object itself.
bool queryAccepts(const btCollisionObject* o, LayerMask mask, TriggerMode triggers, const SceneObject* ignore) {
    if ((std::uint32_t(o->getUserIndex2()) & mask.bits) == 0) return false;
    const ColliderRecord* r = recordOf(o);
    if (!r || !r->inWorld) return false;
    if (triggers == TriggerMode::Ignore && r->collider->isTrigger) return false;
    // Only colliders directly on the ignored object are skipped; those on its children are still
    // reported.
    if (ignore && &r->collider->object() == ignore) return false;
    return true;
}

}  // namespace

namespace physics_detail {
World::World() {
    // Bullet keeps just the raw pointer, so the filter is owned by World and must last as long as
    // the pair cache uses it.
    filter = std::make_unique<SameBodyFilter>();
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    // Static shapes only change when we move them, and then we update them ourselves.
    world.setForceUpdateAllAabbs(false);
}
// Bullet's world holds raw pointers to the objects that the records own, so they are taken out
// while both sides still exist.
World::~World() {
    for (auto& r : records)
        if (r->inWorld) world.removeCollisionObject(r->object.get());
}
}  // namespace physics_detail

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<World>()) {
    // This callback is one global for the whole process. combineMaterials() keeps no state and
    // finds everything through the records, so several systems can share it.
    gContactAddedCallback = &combineMaterials;
    world_->world.setGravity(bt(gravity_));
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders and bodies can outlive the system, so their pointers back into it and its records
    // are cleared.
    for (auto& r : world_->records) r->collider->system_ = nullptr, r->collider->record_ = nullptr;
    for (RigidBody* b : world_->bodies) b->system_ = nullptr;
}

void PhysicsSystem::setGravity(Vec3 g) {
    gravity_ = g;
    // Bullet passes the new gravity on to its bodies but skips those with
    // BT_DISABLE_WORLD_GRAVITY, which applyBodySettings() sets for bodies that have gravity
    // switched off.
    world_->world.setGravity(bt(g));
}

std::shared_ptr<PhysicsMaterial> PhysicsSystem::material(const std::string& name) const {
    // Searching backwards makes the latest material of a name win over earlier ones, which stay in
    // the list.
    for (auto it = materials_.rbegin(); it != materials_.rend(); ++it)
        if ((*it)->name == name) return *it;
    return nullptr;
}
void PhysicsSystem::addMaterial(std::shared_ptr<PhysicsMaterial> m) {
    if (m) materials_.push_back(std::move(m));
}

// ---- registration ----

void PhysicsSystem::registerCollider(Collider& c) {
    // A second registration is ignored, so a collider has at most one record.
    if (c.system_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    // The sequence number orders the two sides of a touching pair and sorts the touch lists in
    // physicsStep().
    r->seq = c.sequence();
    r->transform = &c.object().transform();
    // The exact type is tested, not a cast, because a class derived from BoxCollider could
    // override shapeParams() and the box shortcut in sameShapeData() would then compare the wrong
    // data.
    if (typeid(c) == typeid(BoxCollider)) r->plainBox = static_cast<const BoxCollider*>(&c);
    c.system_ = this;
    // Records are held by unique_ptr, so this address stays good when the vector grows. Bullet's
    // user pointer and the dynamics list depend on that too.
    c.record_ = r.get();
    world_->records.push_back(std::move(r));
    dirty_ = true;
}

void PhysicsSystem::unregisterCollider(Collider& c) {
    auto& recs = world_->records;
    auto it = std::find_if(recs.begin(), recs.end(), [&](auto& r) { return r->collider == &c; });
    if (it != recs.end()) {
        // The object leaves Bullet and the dynamics list before the erase below frees the record
        // both of them point to.
        if ((*it)->inWorld) world_->world.removeCollisionObject((*it)->object.get());
        std::erase(world_->dynamics, it->get());
        recs.erase(it);
    }
    c.system_ = nullptr;
    c.record_ = nullptr;
    // With this collider gone, another one on the same object may become the body's shape, so
    // roles are worked out again.
    dirty_ = true;
}

void PhysicsSystem::registerBody(RigidBody& b) {
    if (b.system_) return;
    b.system_ = this;
    world_->bodies.push_back(&b);
    dirty_ = true;
}

void PhysicsSystem::unregisterBody(RigidBody& b) {
    std::erase(world_->bodies, &b);
    for (auto& r : world_->records)
        if (r->body == &b) {
            // The record must not keep a pointer to a body that may be about to go away, so it is
            // cleared now and not at the next sync.
            r->body = nullptr;
            // With body already null, sync() could see no difference between the old and new
            // state; placed = false forces the Bullet object to be rebuilt.
            r->placed = false;
        }
    b.system_ = nullptr;
    dirty_ = true;
}

// Counts the objects Bullet holds now, so colliders still waiting for a sync, disabled or without
// a usable shape are not included.
int PhysicsSystem::bodyCount() const { return world_->world.getNumCollisionObjects(); }

// ---- keeping the world in step with the scene ----

namespace {

// Component order decides when an object has more than one enabled body: the first is taken.
RigidBody* enabledBody(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

// Role, body and body root of a collider from the scene as it is now.
void place(ColliderRecord& r) {
    Collider& c = *r.collider;
    r.body = nullptr;
    r.bodyRoot = &c.object();
    const SceneObject* bodyObject = nullptr;
    RigidBody* rb = nullptr;
    // The search starts at the collider's own object and climbs, so the nearest body wins. For a
    // collider on a child of an object with a body, bodyObject is the parent, and a solid collider
    // becomes Kinematic rather than part of the simulated shape.
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if ((rb = enabledBody(*o))) {
            bodyObject = o;
            break;
        }
    bool controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    if (bodyObject) r.bodyRoot = bodyObject;
    if (c.isTrigger) {
        // Triggers are decided first, so one on a body's object never becomes the body's shape.
        // One that moves with a body or is a controller needs BodyTrigger, because StaticTrigger
        // does not pair with Static.
        r.role = (bodyObject || controller) ? Role::BodyTrigger : Role::StaticTrigger;
    } else if (controller) {
        r.role = Role::Kinematic;
    } else if (bodyObject == &c.object() && !dynamic_cast<MeshCollider*>(&c)) {
        // The first solid, switched-on collider of the body's object is the body's shape.
        Collider* primary = nullptr;
        // This loop gives the same answer for every collider of the object, so exactly one of them
        // can get r.body and the others follow as kinematic shapes.
        for (auto& comp : c.object().components())
            if (auto* k = dynamic_cast<Collider*>(comp.get());
                k && !k->isTrigger && k->enabled() && !dynamic_cast<MeshCollider*>(k) &&
                !dynamic_cast<CharacterController*>(k)) {
                primary = k;
                break;
            }
        if (primary == &c) {
            r.body = rb;
            r.role = rb->isKinematic ? Role::Kinematic : Role::Dynamic;
        } else {
            r.role = Role::Kinematic;
        }
    } else if (bodyObject) {
        r.role = Role::Kinematic;
    } else {
        r.role = Role::Static;
    }
    r.placed = true;
}

// Whether the collider's shape data is what the record was built from: the same test as
// comparing its shapeParams() with the record's, without making them for a plain box.
bool sameShapeData(const ColliderRecord& r) {
    // A plain box's shape data differs from another's only in centre and size: the rest is
    // the defaults, in the record's first (default) data as in any it was built from.
    if (const BoxCollider* box = r.plainBox) return r.params.center == box->center && r.params.size == box->size;
    return r.collider->shapeParams() == r.params;
}

// The Bullet object and its shape are kept, so a collider that is switched on again only needs
// addToWorld().
void removeFromWorld(World& w, ColliderRecord& r) {
    if (!r.inWorld) return;
    w.world.removeCollisionObject(r.object.get());
    r.inWorld = false;
}

// Builds the shape for the collider's current size and the object's scale. False when the
// shape data cannot make a shape.
bool buildShape(ColliderRecord& r, Engine& engine) {
    ShapeParams p = r.collider->shapeParams();
    Vec3 s = r.collider->object().transform().lossyScale();
    r.params = p;
    r.scale = s;
    // The compound refers to the shape and the mesh shape refers to the index array, so they are
    // released in that order, user before used.
    r.offset.reset();
    r.shape.reset();
    r.meshArray.reset();
    // A mirrored object has a negative scale, but extents must be positive.
    Vec3 as{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    switch (p.kind) {
        case ShapeKind::Box:
            // Bullet takes half extents: size 2 at scale 3 gives 3. The floor of 0.001 keeps a
            // flat or zero-sized box usable.
            r.shape = std::make_unique<btBoxShape>(bt(glm::max(p.size * as * 0.5f, Vec3(0.001f))));
            break;
        case ShapeKind::Sphere:
            // A Bullet sphere cannot be squashed, so under uneven scale the largest axis sets the
            // radius.
            r.shape = std::make_unique<btSphereShape>(std::max(0.001f, p.radius * std::max({as.x, as.y, as.z})));
            break;
        case ShapeKind::Capsule: {
            float rad = std::max(0.001f, p.radius * maxAbs(s.x, s.z));
            float h = p.height * as.y;
            // Bullet's capsule height is the distance between the cap centres. Radius 0.5 and full
            // height 2 give 1; when the caps already fill the height it becomes 0 and the capsule
            // acts as a sphere.
            r.shape = std::make_unique<btCapsuleShape>(rad, std::max(0.0f, h - 2 * rad));
            break;
        }
        case ShapeKind::Mesh: {
            auto* mesh = static_cast<MeshCollider*>(r.collider);
            if (!mesh->valid() || mesh->triangles.empty()) {
                // A failed shape is tried again at each sync, so unusable limits the message to
                // one until the mesh builds again.
                if (!r.unusable)
                    engine.log().error(mesh->describeSelf() +
                                       ": mesh has no triangles or an index out of range; it is left out of the physics world");
                r.unusable = true;
                return false;
            }
            r.meshIndices = mesh->triangles;
            r.meshVertices.clear();
            for (Vec3 v : mesh->vertices) {
                // Centre and scale are baked into the vertices, so a mesh needs no compound to
                // carry its offset and returns before that step.
                Vec3 w = (v + p.center) * s;
                r.meshVertices.insert(r.meshVertices.end(), {w.x, w.y, w.z});
            }
            // The array refers to the record's index and vertex buffers without copying them, so
            // neither may be resized or changed while the shape exists.
            r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(r.meshIndices.size() / 3), r.meshIndices.data(), int(3 * sizeof(int)),
                int(mesh->vertices.size()), r.meshVertices.data(), int(3 * sizeof(btScalar)));
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
            r.unusable = false;
            return true;
        }
    }
    r.unusable = false;
    // Bullet's box, sphere and capsule are centred on the origin, so an offset centre needs a
    // compound with one shifted child.
    if (p.center != Vec3(0)) {
        r.offset = std::make_unique<btCompoundShape>(false, 1);
        btTransform t;
        t.setIdentity();
        // The signed scale is used here, unlike for the extents, so that a mirrored object also
        // mirrors its centre.
        t.setOrigin(bt(p.center * s));
        r.offset->addChildShape(t, r.shape.get());
    }
    return true;
}

// Radius of the biggest sphere inside the shape: how far it may move in a step before
// continuous detection takes over.
float innerRadius(const ColliderRecord& r) {
    const ShapeParams& p = r.params;
    Vec3 as = glm::abs(r.scale);
    switch (p.kind) {
        // Half the shortest side is the limit: a 1 by 0.2 by 2 box at scale 1 gives 0.1.
        case ShapeKind::Box: return 0.5f * std::min({p.size.x * as.x, p.size.y * as.y, p.size.z * as.z});
        case ShapeKind::Sphere: return p.radius * std::max({as.x, as.y, as.z});
        case ShapeKind::Capsule: return p.radius * std::max(as.x, as.z);
        case ShapeKind::Mesh: return 0.1f;
    }
    return 0.1f;
}

// Holds no scale, because buildShape() has already worked it into the shape.
btTransform poseOf(const ColliderRecord& r) {
    btTransform t;
    t.setOrigin(bt(r.pos));
    t.setRotation(bt(r.rot));
    return t;
}

// The record remembers what was last given to Bullet, and only differences are passed on. This
// makes it cheap enough to run at each sync, which is how plain writes to the body's fields take
// effect.
void applyBodySettings(World& w, ColliderRecord& r) {
    btRigidBody* b = r.rigid();
    RigidBody& rb = *r.body;
    // Bullet reads a mass of 0 as immovable, so zero, negative, infinite and NaN masses fall back
    // to 1.
    float mass = rb.mass > 0 && std::isfinite(rb.mass) ? rb.mass : 1.0f;
    if (r.role == Role::Dynamic && mass != r.mass) {
        btVector3 inertia(0, 0, 0);
        // Inertia depends on the shape as well as the mass, which is why handOver() resets r.mass
        // after a shape change.
        r.usedShape()->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        b->updateInertiaTensor();
        r.mass = mass;
    }
    if (rb.constraints != r.constraints) {
        int c = rb.constraints;
        // A factor of 0 removes an axis from what the solver may change; 1 leaves it free.
        b->setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                     (c & kFreezePositionZ) ? 0 : 1));
        b->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                      (c & kFreezeRotationZ) ? 0 : 1));
        r.constraints = c;
    }
    // Compared as int so that the -1 set by createObject() differs from both false and true and
    // the first call always applies the setting.
    if (int(rb.useGravity) != r.useGravity) {
        if (rb.useGravity) {
            b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(w.world.getGravity());
        } else {
            // The flag is needed along with zero gravity, since otherwise the next change of the
            // world's gravity would be written to this body too.
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
        r.useGravity = rb.useGravity;
    }
    if (rb.drag != r.drag || rb.angularDrag != r.angularDrag) {
        // Bullet damps by (1 - d) per second; drag is a rate.
        auto toDamping = [](float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; };
        // Bullet scales velocity by (1 - d) to the power dt, so d = 1 - exp(-drag) gives a decay
        // of exp(-drag * dt). Drag 2 becomes about 0.865, leaving some 13.5 percent after one
        // second, whatever the step length.
        b->setDamping(toDamping(rb.drag), toDamping(rb.angularDrag));
        r.drag = rb.drag;
        r.angularDrag = rb.angularDrag;
    }
    int ccd = rb.collisionDetection == CollisionDetection::Continuous;
    if (ccd != r.ccd) {
        float inner = innerRadius(r);
        // A threshold of 0 switches the sweep off. With an inner radius of 0.5, moving more than
        // 0.25 in one step triggers a sweep with a sphere of radius 0.45, kept smaller than the
        // shape so that it does not catch on surfaces already being touched.
        b->setCcdMotionThreshold(ccd ? inner * 0.5f : 0.0f);
        b->setCcdSweptSphereRadius(ccd ? inner * 0.9f : 0.0f);
        r.ccd = ccd;
    }
}

void createObject(ColliderRecord& r) {
    // A kinematic body is a btRigidBody too; colliders that merely follow an object get a plain
    // collision object.
    r.isRigid = r.body != nullptr;
    if (r.isRigid) {
        // The 1.0 only marks the body as movable for Bullet. The real mass and inertia come from
        // applyBodySettings(), which the -1 at the end of this function forces to run in full.
        btRigidBody::btRigidBodyConstructionInfo info(r.role == Role::Dynamic ? 1.0f : 0.0f, nullptr, r.usedShape());
        auto body = std::make_unique<btRigidBody>(info);
        r.object = std::move(body);
    } else {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(r.usedShape());
    }
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.role == Role::Static || r.role == Role::StaticTrigger) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (r.role == Role::Kinematic || r.role == Role::BodyTrigger) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Contacts are still produced for a trigger, so touches can be reported, but the solver does
    // not push anything apart.
    if (r.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    // Lets recordOf() get from any Bullet object back to its collider in filters, contacts and
    // query results.
    r.object->setUserPointer(&r);
    r.object->setUserIndex2(layerBit(*r.collider));
    r.object->setWorldTransform(poseOf(r));
    // Both transforms are set so that Bullet does not take the gap between them for motion.
    r.object->setInterpolationWorldTransform(poseOf(r));
    // Static shapes sleep so that Bullet skips them; everything that moves stays awake, so
    // that a velocity set by code always takes effect.
    bool still = r.role == Role::Static || r.role == Role::StaticTrigger;
    r.object->forceActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    // -1 stands for "not given to Bullet yet", so the next applyBodySettings() sees each of these
    // as changed.
    r.mass = -1, r.constraints = -1, r.useGravity = -1, r.ccd = -1, r.drag = -1, r.angularDrag = -1;
}

void addToWorld(World& w, ColliderRecord& r) {
    if (r.isRigid) {
        auto* b = static_cast<btRigidBody*>(r.object.get());
        // The settings go in before the body is added, so that its gravity flag is already right
        // when addRigidBody() decides whether to give it the world's gravity.
        if (r.role == Role::Dynamic) applyBodySettings(w, r);
        w.world.addRigidBody(b, groupOf(r.role), maskOf(r.role));
        if (r.role == Role::Dynamic && !r.body->useGravity) b->setGravity(btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Group and mask are fixed when an object is added, so a change of role has to take it out
        // and add it again.
        w.world.addCollisionObject(r.object.get(), groupOf(r.role), maskOf(r.role));
    }
    r.inWorld = true;
}

// This is the condition for being in w.dynamics; the step uses r.body and r.rigid() of those
// records without checking them.
bool simulated(const ColliderRecord& r) { return r.inWorld && r.role == Role::Dynamic && r.body; }

// Hands a collider that moved, changed its shape data or is new to Bullet.
void handOver(World& w, ColliderRecord& r, Transform& t, std::uint32_t version, Engine& engine) {
    Collider& c = *r.collider;
    ShapeParams p = c.shapeParams();
    r.transformVersion = version;
    // Stays false if the shape cannot be built, so sync() comes back to this collider next time
    // instead of taking it as settled.
    r.current = false;
    Vec3 scale = t.lossyScale();
    bool reshaped = false;
    if (!r.shape || p != r.params || scale != r.scale) {
        if (!buildShape(r, engine)) {
            removeFromWorld(w, r);
            // Dropping the object makes a later usable shape go through createObject(), with a
            // fresh pose and settings.
            r.object.reset();
            return;
        }
        reshaped = true;
    }
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    // Compared with the pose last exchanged with Bullet. The step stores the pose it wrote to the
    // scene in r.pos and r.rot, so a body's own simulated motion is not mistaken for a move by
    // code and written back.
    bool moved = pos != r.pos || rot != r.rot;
    r.pos = pos;
    r.rot = rot;
    if (!r.object) {
        createObject(r);
        addToWorld(w, r);
        r.current = true;
        // A new object was created at the current pose with the current shape, so none of the
        // updates below apply.
        return;
    }
    if (reshaped) {
        r.object->setCollisionShape(r.usedShape());
        if (r.inWorld) {
            // Cached contact algorithms belong to the old shape.
            w.world.getPairCache()->cleanProxyFromPairs(r.object->getBroadphaseHandle(), &w.dispatcher);
        }
        // Inertia and the continuous detection radii come from the shape, so both are marked for
        // applying again.
        r.mass = -1;
        r.ccd = -1;
    }
    // This must come before updateSingleAabb(), which needs the broadphase entry made by adding
    // the object.
    if (!r.inWorld) addToWorld(w, r);
    if (moved) {
        r.object->setWorldTransform(poseOf(r));
        r.object->setInterpolationWorldTransform(poseOf(r));
    }
    // Automatic box updates are off for sleeping objects, so without this a moved static shape
    // would still be found at its old place.
    if (moved || reshaped) w.world.updateSingleAabb(r.object.get());
    if (r.role == Role::Dynamic) applyBodySettings(w, r);
    r.current = true;
}

}  // namespace

// Brings Bullet in line with the scene in three stages: roles again if registrations changed, then
// each record's presence, pose, shape and settings, and last the dynamics list if its membership
// may have changed. A collider that has not moved or changed costs only a few comparisons.
void PhysicsSystem::sync() {
    World& w = *world_;
    // Whether a collider may have joined or left the dynamic bodies.
    bool dynamicsChanged = false;
    if (dirty_) {
        dynamicsChanged = true;
        for (auto& rp : w.records) {
            ColliderRecord& r = *rp;
            Role oldRole = r.role;
            RigidBody* oldBody = r.body;
            const SceneObject* oldRoot = r.bodyRoot;
            bool wasPlaced = r.placed;
            place(r);
            // A new bodyRoot matters even when the role is the same, because Bullet asks the pair
            // filter when a pair forms; pairs accepted under the old root would otherwise remain.
            if (r.object && (!wasPlaced || r.role != oldRole || r.body != oldBody || r.bodyRoot != oldRoot)) {
                removeFromWorld(w, r);
                r.object.reset();
            }
        }
        dirty_ = false;
    }
    // A collider in the world was wanted there at the last sync; with no switch or destruction
    // mark anywhere since, it still is, and its object's flags need not be read again.
    const std::uint64_t activity = engine_.activityChanges();
    const bool noSwitches = activity == activitySeen_;
    activitySeen_ = activity;
    for (auto& rp : w.records) {
        ColliderRecord& r = *rp;
        Collider& c = *r.collider;
        const bool want = (noSwitches && r.inWorld) || (c.isActiveAndEnabled() && !c.object().isDestroyPending());
        // isKinematic is a plain field whose change does not set dirty_, so it is compared with
        // the role at each sync.
        if (r.body && r.rigid() && (r.body->isKinematic != (r.role == Role::Kinematic))) {
            // A body switched between kinematic and dynamic: it is rebuilt in its new role.
            removeFromWorld(w, r);
            r.object.reset();
            place(r);
            dynamicsChanged = true;
        }
        if (!want) {
            // Has to be read before the removal, because simulated() depends on inWorld.
            dynamicsChanged |= simulated(r);
            removeFromWorld(w, r);
            continue;
        }
        Transform& t = *r.transform;
        const std::uint32_t version = t.worldVersion();
        if (r.current && r.object && r.inWorld && version == r.transformVersion && sameShapeData(r)) {
            // Still since the last step (nearly all of a level's colliders): nothing to hand over.
            if (r.role == Role::Dynamic) applyBodySettings(w, r);
            continue;
        }
        const bool wasSimulated = simulated(r);
        handOver(w, r, t, version, engine_);
        // Catches both directions: a body that has just entered the world and one that has dropped
        // out because its shape failed.
        dynamicsChanged |= simulated(r) != wasSimulated;
    }
    if (dynamicsChanged) {
        w.dynamics.clear();
        // Follows the order of the records, so bodies are handled in registration order.
        for (auto& rp : w.records)
            if (simulated(*rp)) w.dynamics.push_back(rp.get());
    }
}

// Gives one collider's new pose to Bullet at once, so that queries before the next sync find it
// there. Scale is not looked at, and transformVersion is left alone, so the next sync still checks
// the collider in full.
void PhysicsSystem::colliderMoved(Collider& c) {
    ColliderRecord* r = c.record_;
    // A collider not yet in the world needs nothing here, since sync() will read its pose when it
    // is added.
    if (!r || !r->inWorld || !r->object) return;
    r->pos = c.object().transform().position();
    r->rot = c.object().transform().rotation();
    r->object->setWorldTransform(poseOf(*r));
    r->object->setInterpolationWorldTransform(poseOf(*r));
    world_->world.updateSingleAabb(r->object.get());
}

// A plain transform change does not set dirty_, so a query sees it only after the next step's sync
// or a colliderMoved() call.
void PhysicsSystem::prepareQuery() {
    if (dirty_) sync();
    // Layers have a change counter of their own, as a new layer alters only the query bit and
    // needs no full sync.
    if (engine_.layerChanges() != layersSeen_) readLayers();
}

void PhysicsSystem::readLayers() {
    for (auto& r : world_->records)
        if (r->object) r->object->setUserIndex2(layerBit(*r->collider));
    layersSeen_ = engine_.layerChanges();
}

// ---- the step ----

void PhysicsSystem::physicsStep(float dt) {
    sync();
    World& w = *world_;
    for (ColliderRecord* rp : w.dynamics) {
        ColliderRecord& r = *rp;
        btRigidBody* b = r.rigid();
        RigidBody& rb = *r.body;
        // Frozen axes keep no velocity, whoever set it.
        if (rb.velocityDirty_) b->setLinearVelocity(bt(rb.velocity_) * b->getLinearFactor()), rb.velocityDirty_ = false;
        if (rb.angularDirty_) b->setAngularVelocity(bt(rb.angularVelocity_) * b->getAngularFactor()), rb.angularDirty_ = false;
        if (rb.force_ != Vec3(0)) b->applyCentralForce(bt(rb.force_));
        // Cleared after use, so a force acts for a single step and has to be added again to last.
        rb.force_ = Vec3(0);
    }

    // Zero substeps makes Bullet advance exactly dt in one step, with no interpolation or leftover
    // time of its own.
    w.world.stepSimulation(dt, 0, dt);

    // Poses and velocities back to the scene.
    for (ColliderRecord* rp : w.dynamics) {
        ColliderRecord& r = *rp;
        btRigidBody* b = r.rigid();
        Transform& t = r.collider->object().transform();
        t.setPosition(toVec(b->getWorldTransform().getOrigin()));
        t.setRotation(toQuat(b->getWorldTransform().getRotation()));
        // Read back from the transform rather than from Bullet, because the round trip may change
        // the last digits and handOver() compares exactly.
        r.pos = t.position();
        r.rot = t.rotation();
        r.body->velocity_ = toVec(b->getLinearVelocity());
        r.body->angularVelocity_ = toVec(b->getAngularVelocity());
    }

    // Who touches whom now, against the step before: the notifications to deliver.
    w.touchingNext.clear();
    w.contactsNext.clear();
    int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        ColliderRecord* r0 = recordOf(m->getBody0());
        ColliderRecord* r1 = recordOf(m->getBody1());
        if (!r0 || !r1 || !r0->inWorld || !r1->inWorld) continue;
        // Bullet may list a pair either way round, so a fixed order gives it the same key in each
        // step.
        bool flip = r0->seq > r1->seq;  // a is the older collider
        int first = int(w.contactsNext.size());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The distance is negative while penetrating, so this drops only points more than a
            // centimetre apart.
            if (pt.getDistance() > kTouchDistance) continue;
            Vec3 normal = toVec(pt.m_normalWorldOnB);  // from body1 toward body0
            Vec3 point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
            // Normals are stored pointing toward a, so they are turned round when a is Bullet's
            // second object.
            w.contactsNext.push_back({point, flip ? -normal : normal, float(pt.getDistance())});
        }
        int count = int(w.contactsNext.size()) - first;
        // Bullet keeps a manifold while the bounding boxes overlap, so one without a near point is
        // not a touch.
        if (count == 0) continue;
        ColliderRecord* a = flip ? r1 : r0;
        ColliderRecord* b = flip ? r0 : r1;
        Touch t;
        t.ka = a->seq;
        t.kb = b->seq;
        t.a = a->collider;
        t.b = b->collider;
        t.trigger = a->collider->isTrigger || b->collider->isTrigger;
        // first and count mark this pair's run in contactsNext, so the points need no list per
        // pair.
        t.first = first;
        t.count = count;
        w.touchingNext.push_back(t);
    }
    auto byKey = [](const Touch& x, const Touch& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; };
    std::sort(w.touchingNext.begin(), w.touchingNext.end(), byKey);

    // The points are copied into the event buffer because the contact lists are swapped and reused
    // by the next step, and event offsets must not depend on them.
    auto addEvent = [&](EventKind k, const Touch& t, const std::vector<ContactPoint>& from) {
        Event e{k, t.a, t.b, int(w.eventContacts.size()), t.count};
        w.eventContacts.insert(w.eventContacts.end(), from.begin() + t.first, from.begin() + t.first + t.count);
        w.events.push_back(e);
    };
    // Both lists are sorted: one merge pass finds begins, persists and ends.
    size_t i = 0, j = 0;
    // With old pairs (1,2) and (1,5) and new pairs (1,2) and (3,4), the first is in both and
    // persists, (1,5) comes next and ends, and (3,4) begins.
    while (i < w.touching.size() || j < w.touchingNext.size()) {
        bool takeOld = j == w.touchingNext.size() ||
                       (i < w.touching.size() && byKey(w.touching[i], w.touchingNext[j]));
        bool takeNew = i == w.touching.size() ||
                       (j < w.touchingNext.size() && byKey(w.touchingNext[j], w.touching[i]));
        if (takeOld) {
            const Touch& t = w.touching[i++];
            if (!t.trigger) {
                Touch gone = t;
                // An end carries no contact points, as the two no longer touch. A trigger that is
                // left raises no event.
                gone.count = 0;
                addEvent(EventKind::End, gone, w.contacts);
            }
        } else if (takeNew) {
            const Touch& t = w.touchingNext[j++];
            addEvent(t.trigger ? EventKind::TriggerEnter : EventKind::Begin, t, w.contactsNext);
        } else {
            const Touch& t = w.touchingNext[j];
            if (!t.trigger) addEvent(EventKind::Persist, t, w.contactsNext);
            ++i, ++j;
        }
    }
    // The new lists become the previous ones for the next step, and the old buffers are kept for
    // reuse.
    std::swap(w.touching, w.touchingNext);
    std::swap(w.contacts, w.contactsNext);
}

void PhysicsSystem::afterPhysicsStep() {
    World& w = *world_;
    if (w.events.empty()) return;
    // Behaviours may add or remove colliders while hearing; the lists are taken first.
    std::vector<Event> events;
    events.swap(w.events);
    std::vector<ContactPoint> contacts;
    contacts.swap(w.eventContacts);

    // The components are listed first (as handles) because a listener may add or remove
    // components while it hears.
    auto notify = [&](SceneObject& obj, const char* what, const auto& call) {
        std::vector<Ref<Component>>& listeners = w.listeners;
        listeners.clear();
        for (auto& c : obj.components()) listeners.emplace_back(c.get());
        for (size_t i = 0; i < listeners.size(); ++i) {
            Component* c = listeners[i].get();
            // Tested just before each call, because an earlier listener may have removed, disabled
            // or destroyed this one.
            if (!c || !c->isActiveAndEnabled() || c->object().isDestroyPending()) continue;
            engine_.guarded(*c, what, [&] { call(*c); });
        }
    };
    for (const Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // The handle is empty once its collider is gone, and the event is then dropped for the
        // other side as well.
        if (!a || !b) continue;
        if (e.kind == EventKind::TriggerEnter) {
            // Triggers never pair with triggers, so at most one side was a trigger when the touch
            // was found.
            Collider* trigger = a->isTrigger ? a : b;
            Collider* other = trigger == a ? b : a;
            // Destruction waits for the end of the frame, so both stay valid here.
            notify(trigger->object(), "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*other); });
            notify(other->object(), "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*trigger); });
            continue;
        }
        // These two objects are filled again for each event to save allocations, so a listener
        // that wants the contacts later must copy them.
        Collision& seenByA = w.seenByA;
        Collision& seenByB = w.seenByB;
        seenByA.collider = b;
        seenByA.contacts.assign(contacts.begin() + e.first, contacts.begin() + e.first + e.count);
        seenByB.collider = a;
        seenByB.contacts.assign(seenByA.contacts.begin(), seenByA.contacts.end());
        // The stored normals point toward a; b has to see them pointing toward itself.
        for (auto& p : seenByB.contacts) p.normal = -p.normal;
        const char* what = e.kind == EventKind::Begin ? "onCollisionBegin"
                           : e.kind == EventKind::Persist ? "onCollisionPersist" : "onCollisionEnd";
        auto deliver = [&](Component& c, const Collision& col) {
            switch (e.kind) {
                case EventKind::Begin: c.onCollisionBegin(col); break;
                case EventKind::Persist: c.onCollisionPersist(col); break;
                case EventKind::End: c.onCollisionEnd(col); break;
                default: break;
            }
        };
        notify(a->object(), what, [&](Component& c) { deliver(c, seenByA); });
        notify(b->object(), what, [&](Component& c) { deliver(c, seenByB); });
    }
    // Keep the buffers' capacity for the next step.
    events.clear();
    contacts.clear();
    // The emptied buffers go back only if nothing was queued during delivery, so that new events
    // are not overwritten.
    if (w.events.empty()) w.events.swap(events);
    if (w.eventContacts.empty()) w.eventContacts.swap(contacts);
}

// Events not yet delivered are dropped, so listeners do not hear about touches from the scene
// being unloaded.
void PhysicsSystem::sceneUnloading() {
    world_->events.clear();
    world_->eventContacts.clear();
}

// ---- queries ----

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, TriggerMode t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    // Overriding this replaces Bullet's group and mask test, so a query is filtered only by layer,
    // trigger mode and ignored object.
    bool needsCollision(btBroadphaseProxy* p) const override {
        return queryAccepts(static_cast<btCollisionObject*>(p->m_clientObject), mask, triggers, nullptr);
    }
    LayerMask mask;
    TriggerMode triggers;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* self, LayerMask m, TriggerMode t, const SceneObject* ig)
        : query(self), mask(m), triggers(t), ignore(ig) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        return o != query && queryAccepts(o, mask, triggers, ignore);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are near but still apart; exactly touching counts as an
        // overlap.
        if (cp.getDistance() > 0) return 0;
        bool selfIsA = w0->getCollisionObject() == query;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRecord* r = recordOf(other);
        if (!r) return 0;
        Vec3 n = toVec(cp.m_normalWorldOnB);  // from B toward A
        // The push moves the query shape out of the other one. At distance -0.2 with a normal of
        // (0,1,0) toward the query, it is (0,0.2,0).
        Vec3 push = (selfIsA ? n : -n) * float(-cp.getDistance());
        for (auto& f : found)
            if (f.first == r->collider) {
                // A pair can give several points, but each collider is listed once, with its
                // deepest push.
                if (glm::length(push) > glm::length(f.second)) f.second = push;
                return 0;
            }
        found.emplace_back(r->collider, push);
        return 0;
    }
    const btCollisionObject* query;
    LayerMask mask;
    TriggerMode triggers;
    const SceneObject* ignore;
    std::vector<std::pair<Collider*, Vec3>> found;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, LayerMask m, const SceneObject* ig)
        : ClosestConvexResultCallback(from, to), mask(m), ignore(ig) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return queryAccepts(static_cast<btCollisionObject*>(p->m_clientObject), mask, TriggerMode::Ignore, ignore);
    }
    LayerMask mask;
    const SceneObject* ignore;
};

// Uses the same conversion as buildShape(): full height 1.8 with radius 0.3 leaves 1.2 between the
// cap centres.
std::unique_ptr<btCapsuleShape> capsuleShape(float radius, float height) {
    radius = std::max(0.001f, radius);
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
}
}  // namespace

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 TriggerMode triggers) {
    float len = glm::length(direction);
    // The tests are written as negations so that a NaN length or distance is refused too.
    if (!(len > 1e-12f) || !(maxDistance >= 0) || !std::isfinite(origin.x + origin.y + origin.z)) return std::nullopt;
    prepareQuery();
    // An infinite maxDistance is allowed and cut here, since the end point below must be finite.
    maxDistance = std::min(maxDistance, 1e6f);
    Vec3 dir = direction / len;
    // A surface at exactly maxDistance counts: the ray reaches a little past it and hits
    // beyond the tolerance are dropped.
    float tolerance = 1e-3f + maxDistance * 1e-5f;
    float reach = maxDistance + tolerance;
    btVector3 from = bt(origin), to = bt(origin + dir * reach);
    RayCallback cb(from, to, mask, triggers);
    world_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The fraction is of the lengthened ray, so it is multiplied by reach and not by maxDistance.
    float distance = float(cb.m_closestHitFraction) * reach;
    if (distance > maxDistance + tolerance) return std::nullopt;
    ColliderRecord* r = recordOf(cb.m_collisionObject);
    if (!r) return std::nullopt;
    RaycastHit hit;
    hit.collider = r->collider;
    hit.point = toVec(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
    // A hit inside the tolerance is reported at maxDistance, so callers never get more than they
    // asked for.
    hit.distance = std::min(distance, maxDistance);
    return hit;
}

namespace {
// Stops at the first collider that touches.
struct AnyOverlapCallback : btCollisionWorld::ContactResultCallback {
    AnyOverlapCallback(const btCollisionObject* self, LayerMask m, TriggerMode t) : query(self), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        // Once something is found, each remaining candidate is refused before the costly shape
        // test.
        return !found && o != query && queryAccepts(o, mask, triggers, nullptr);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) found = true;
        return 0;
    }
    const btCollisionObject* query;
    LayerMask mask;
    TriggerMode triggers;
    bool found = false;
};
}  // namespace

namespace {
// A sphere placed in the world for one contact test, not added to it.
struct SphereProbe {
    // The object points to the shape inside the same probe, so a probe must not be copied or
    // moved. The smallest radius lets a query with radius 0 work as a point test.
    SphereProbe(Vec3 center, float radius) : shape(std::max(radius, 1e-4f)) {
        object.setCollisionShape(&shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(center));
        object.setWorldTransform(t);
    }
    btSphereShape shape;
    btCollisionObject object;
};
// A NaN radius fails the comparison, and a NaN or infinite coordinate makes the sum not finite.
bool usableSphere(Vec3 center, float radius) { return radius >= 0 && std::isfinite(center.x + center.y + center.z); }
}  // namespace

bool PhysicsSystem::checkSphere(Vec3 center, float radius, LayerMask mask, TriggerMode triggers) {
    if (!usableSphere(center, radius)) return false;
    prepareQuery();
    SphereProbe probe(center, radius);
    // The probe is passed to the callback so that it can be told apart from the scene's colliders.
    AnyOverlapCallback cb(&probe.object, mask, triggers);
    world_->world.contactTest(&probe.object, cb);
    return cb.found;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, LayerMask mask, TriggerMode triggers) {
    std::vector<Collider*> out;
    if (!usableSphere(center, radius)) return out;
    prepareQuery();
    SphereProbe probe(center, radius);
    OverlapCallback cb(&probe.object, mask, triggers, nullptr);
    world_->world.contactTest(&probe.object, cb);
    out.reserve(cb.found.size());
    // The pushes are not needed here. The order is the one Bullet found the colliders in, not
    // sorted by distance.
    for (auto& f : cb.found) out.push_back(f.first);
    return out;
}

// Sweeps an upright capsule whose centre goes from from to to; triggers are ignored. The returned
// fraction is of that path, so 0.25 on a 2 m sweep means 0.5 m.
std::optional<SweepHit> PhysicsSystem::capsuleCast(Vec3 from, Vec3 to, float radius, float height, LayerMask mask,
                                                   const SceneObject* ignore) {
    // A sweep this short has no usable direction, so it reports no hit even if the capsule already
    // overlaps something.
    if (glm::length(to - from) < 1e-7f) return std::nullopt;
    prepareQuery();
    auto shape = capsuleShape(radius, height);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(bt(from));
    b.setOrigin(bt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), mask, ignore);
    world_->world.convexSweepTest(shape.get(), a, b, cb, 0.0f);
    if (!cb.hasHit()) return std::nullopt;
    ColliderRecord* r = recordOf(cb.m_hitCollisionObject);
    if (!r) return std::nullopt;
    SweepHit hit;
    hit.collider = r->collider;
    hit.point = toVec(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
    hit.fraction = float(cb.m_closestHitFraction);
    return hit;
}

std::vector<std::pair<Collider*, Vec3>> PhysicsSystem::capsulePenetrations(Vec3 center, float radius, float height,
                                                                           const SceneObject* ignore) {
    prepareQuery();
    auto shape = capsuleShape(radius, height);
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(center));
    probe.setWorldTransform(t);
    // Every layer counts here; only triggers and colliders directly on the ignored object are left
    // out.
    OverlapCallback cb(&probe, LayerMask::all(), TriggerMode::Ignore, ignore);
    world_->world.contactTest(&probe, cb);
    // A member of a local object is not moved on return by itself, so the move saves copying the
    // list.
    return std::move(cb.found);
}

}  // namespace engine
