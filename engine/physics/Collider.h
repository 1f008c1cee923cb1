#pragma once
// Colliders: the shapes of a scene object in the physics world. A collider on an inactive
// object, or a disabled one, is out of the world. Its layer is its object's layer.
//
// A collider whose object carries an enabled RigidBody is simulated with that body (the first
// solid collider of the object gives the body its shape); any other collider of such an object
// follows the object as a kinematic shape. Colliders of objects without a body are static and
// follow their object when code moves it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class PhysicsSystem;
class RigidBody;
namespace physics_detail { struct ColliderRecord; }

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// What a collider's shape is made of, in the object's local frame (before scale).
struct ShapeParams {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0};
    Vec3 size{1};        // box: full size
    float radius = 0.5f; // sphere, capsule (metres)
    float height = 2.0f; // capsule: full height, caps included, along y (metres)
    bool operator==(const ShapeParams&) const = default;

    // An upright capsule: what a capsule collider and a character controller are.
    static ShapeParams capsule(Vec3 center, float radius, float height);
};

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};        // away from the other collider, toward this one
    float separation = 0;  // negative while penetrating (metres)
};

// What a collision notification carries, seen from the body that hears it.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    std::vector<ContactPoint> contacts;
    SceneObject* object() const;   // the other collider's object
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    std::shared_ptr<PhysicsMaterial> material;  // null: the default material
    Vec3 center{0};  // offset of the shape in the object's frame (metres)

    int layer() const;
    // The enabled RigidBody on this collider's object, if any.
    RigidBody* attachedRigidBody() const;

    virtual ShapeParams shapeParams() const = 0;
    // The shape as world-space triangles (curved shapes approximated), appended to verts/tris.
    virtual void appendTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

protected:
    template <class T>
    static void describeBase(TypeInfo<T>& t) {
        t.field("isTrigger", &Collider::isTrigger).field("material", &Collider::material);
    }

private:
    friend class PhysicsSystem;
    friend struct physics_detail::ColliderRecord;
    PhysicsSystem* system_ = nullptr;
    physics_detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};  // metres
    ShapeParams shapeParams() const override;
    static void describe(TypeInfo<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeParams shapeParams() const override;
    static void describe(TypeInfo<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // full height along y, caps included; may change at run time
    ShapeParams shapeParams() const override;
    static void describe(TypeInfo<CapsuleCollider>& t);
};

// A static triangle mesh. In scene data: "vertices": [[x,y,z], ...], "triangles": [i0, i1, i2, ...].
// On an object with a RigidBody it stays a kinematic shape that follows the object.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  // object-local (metres)
    std::vector<int> triangles;  // three indices per triangle
    ShapeParams shapeParams() const override;
    void appendTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const override;
    // False when an index is out of range or the count is not a multiple of three.
    bool valid() const;
    static void describe(TypeInfo<MeshCollider>& t);
};

}  // namespace engine
