/*
 * Describes collider shapes as ShapeParams and turns them into world-space triangles. A collider
 * registers with the physics system on creation, if there is one, and afterwards only marks that
 * system dirty when enabled or disabled. appendTriangles() reads the shape through the virtual
 * shapeParams() and tessellates it in local space before applying the object's transform; meshes
 * override it to emit their own data. Output is appended, so several colliders can share one pair
 * of buffers.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

SceneObject* Collision::object() const { return collider ? &collider->object() : nullptr; }

Collider::~Collider() {
    if (system_) system_->unregisterCollider(*this);
}

int Collider::layer() const { return object().layer(); }

// Looks only at components of this same object, not its parents, and returns the first enabled
// body. A disabled body counts as none.
RigidBody* Collider::attachedRigidBody() const {
    for (auto& c : object().components())
        if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::onCreate() {
    if (auto* sys = engine().findSystem<PhysicsSystem>()) sys->registerCollider(*this);
}
void Collider::onEnable() {
    if (system_) system_->markDirty();
}
void Collider::onDisable() {
    if (system_) system_->markDirty();
}

namespace {
void addBox(const Transform& t, Vec3 center, Vec3 half, std::vector<Vec3>& verts, std::vector<int>& tris) {
    // Indices are offset by the vertices already present, so earlier geometry in the buffers stays
    // intact.
    int base = int(verts.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is (+x, -y, +z).
        // The face table relies on this numbering.
        Vec3 c{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        verts.push_back(t.transformPoint(center + c));
    }
    // Outward-facing, counter-clockwise seen from outside.
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (auto& f : faces)
        for (int k = 0; k < 3; ++k) tris.push_back(base + f[k]);
}

// A y-axis capsule (halfCylinder 0 gives a sphere) as rings of 8 around y.
void addRound(const Transform& t, Vec3 center, float r, float halfCylinder, std::vector<Vec3>& verts,
              std::vector<int>& tris) {
    constexpr int kSeg = 8;
    // The profile from bottom pole to top, with 0.7071 as the sine of 45 degrees. Both middle
    // rings lie at an equator and are parted only by ringOff: radius 0.5 and halfCylinder 0.5 give
    // heights of about -1, -0.85, -0.5, 0.5, 0.85 and 1.
    const float ringY[] = {-1.0f, -0.7071f, 0.0f, 0.0f, 0.7071f, 1.0f};
    const float ringR[] = {0.0f, 0.7071f, 1.0f, 1.0f, 0.7071f, 0.0f};
    const float ringOff[] = {-1, -1, -1, 1, 1, 1};
    int base = int(verts.size());
    for (int ring = 0; ring < 6; ++ring)
        for (int s = 0; s < kSeg; ++s) {
            float a = 2 * kPi * float(s) / kSeg;
            Vec3 p{std::cos(a) * ringR[ring] * r, ringY[ring] * r + ringOff[ring] * halfCylinder,
                   std::sin(a) * ringR[ring] * r};
            verts.push_back(t.transformPoint(center + p));
        }
    for (int ring = 0; ring < 5; ++ring)
        for (int s = 0; s < kSeg; ++s) {
            // The modulo closes the ring: segment 7 joins back to segment 0. At the poles eight
            // vertices coincide, so one triangle of each pair there has no area, as do both in the
            // middle band of a sphere.
            int a = base + ring * kSeg + s, b = base + ring * kSeg + (s + 1) % kSeg;
            int c = a + kSeg, d = b + kSeg;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
}
}  // namespace

void Collider::appendTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const {
    ShapeParams s = shapeParams();
    const Transform& t = object().transform();
    switch (s.kind) {
        case ShapeKind::Box: addBox(t, s.center, s.size * 0.5f, verts, tris); break;
        case ShapeKind::Sphere: addRound(t, s.center, s.radius, 0, verts, tris); break;
        case ShapeKind::Capsule:
            // height includes both caps: height 2 and radius 0.5 leave a half cylinder of 0.5. A
            // height below twice the radius gives 0, which is a sphere.
            addRound(t, s.center, s.radius, std::max(0.0f, s.height * 0.5f - s.radius), verts, tris);
            break;
        case ShapeKind::Mesh: break;
    }
}

ShapeParams BoxCollider::shapeParams() const {
    ShapeParams p;
    p.kind = ShapeKind::Box;
    p.center = center;
    p.size = size;
    return p;
}
void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    describeBase(t);
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

ShapeParams SphereCollider::shapeParams() const {
    ShapeParams p;
    p.kind = ShapeKind::Sphere;
    p.center = center;
    p.radius = radius;
    return p;
}
void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    describeBase(t);
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

ShapeParams ShapeParams::capsule(Vec3 center, float radius, float height) {
    ShapeParams p;
    p.kind = ShapeKind::Capsule;
    p.center = center;
    p.radius = radius;
    p.height = height;
    return p;
}

ShapeParams CapsuleCollider::shapeParams() const { return ShapeParams::capsule(center, radius, height); }
void CapsuleCollider::describe(TypeInfo<CapsuleCollider>& t) {
    describeBase(t);
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
}

ShapeParams MeshCollider::shapeParams() const {
    ShapeParams p;
    p.kind = ShapeKind::Mesh;
    p.center = center;
    // The counts stand for the data: meshes are not edited in place at run time.
    p.size = Vec3(float(vertices.size()), float(triangles.size()), 0);
    return p;
}
// Tells whether the indices form whole triangles and all point at existing vertices. An empty mesh
// passes. The negative test comes before the cast, which would turn -1 into a huge unsigned
// number.
bool MeshCollider::valid() const {
    if (triangles.size() % 3 != 0) return false;
    for (int i : triangles)
        if (i < 0 || size_t(i) >= vertices.size()) return false;
    return true;
}
void MeshCollider::appendTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const {
    // Checked before anything is appended, so a bad mesh adds neither vertices nor indices and
    // leaves the shared buffers consistent.
    if (!valid()) return;
    int base = int(verts.size());
    const Transform& t = object().transform();
    for (Vec3 v : vertices) verts.push_back(t.transformPoint(center + v));
    for (int i : triangles) tris.push_back(base + i);
}
void MeshCollider::describe(TypeInfo<MeshCollider>& t) {
    describeBase(t);
    t.field("center", &MeshCollider::center)
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles);
}

}  // namespace engine
