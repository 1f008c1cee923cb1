/*
 * Works out the friction and bounce of a touching pair from two shared materials, and turns scene
 * data into such materials. The higher-ranked combine mode of the pair is picked first and applied
 * to both values, then the result is brought into range. Reading goes through the engine's
 * PhysicsSystem, which keeps the named materials, so a name alone or a repeat of equal values ends
 * in the same object.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void PhysicsMaterial::describe(TypeInfo<PhysicsMaterial>& t) {
    t.field("name", &PhysicsMaterial::name)
        .field("dynamicFriction", &PhysicsMaterial::dynamicFriction)
        .field("staticFriction", &PhysicsMaterial::staticFriction)
        .field("bounciness", &PhysicsMaterial::bounciness)
        .field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

namespace {
// The rank differs from the enum's own numbers: Multiply is 3 there but ranks below Maximum here,
// so the enum values must not be compared directly.
int priority(Combine m) {
    switch (m) {
        case Combine::Average: return 0;
        case Combine::Minimum: return 1;
        case Combine::Multiply: return 2;
        case Combine::Maximum: return 3;
    }
    return 0;
}
const PhysicsMaterial& orDefault(const PhysicsMaterial* m) {
    static const PhysicsMaterial fallback;
    return m ? *m : fallback;
}
// The name is left out because the caller compares only materials found under the same name.
bool sameValues(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return a.dynamicFriction == b.dynamicFriction && a.staticFriction == b.staticFriction &&
           a.bounciness == b.bounciness && a.frictionCombine == b.frictionCombine &&
           a.bounceCombine == b.bounceCombine;
}
}  // namespace

// With 0.6 asking for Average and 0.2 asking for Multiply, Multiply ranks higher and the result is
// 0.12.
float combineValues(float a, Combine ma, float b, Combine mb) {
    Combine mode = priority(ma) >= priority(mb) ? ma : mb;
    switch (mode) {
        case Combine::Average: return (a + b) * 0.5f;
        case Combine::Minimum: return std::min(a, b);
        case Combine::Maximum: return std::max(a, b);
        case Combine::Multiply: return a * b;
    }
    return (a + b) * 0.5f;
}

float combineFriction(const PhysicsMaterial* a, const PhysicsMaterial* b) {
    const auto& x = orDefault(a);
    const auto& y = orDefault(b);
    return std::max(0.0f, combineValues(x.dynamicFriction, x.frictionCombine, y.dynamicFriction, y.frictionCombine));
}

float combineBounce(const PhysicsMaterial* a, const PhysicsMaterial* b) {
    const auto& x = orDefault(a);
    const auto& y = orDefault(b);
    // Restitution above 1 would add energy at a bounce, so both ends are clamped; friction has
    // only the lower bound.
    return std::clamp(combineValues(x.bounciness, x.bounceCombine, y.bounciness, y.bounceCombine), 0.0f, 1.0f);
}

void FieldCodec<std::shared_ptr<PhysicsMaterial>>::read(std::shared_ptr<PhysicsMaterial>& v, const Json& j,
                                                         LoadContext& c, const std::string& p) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    auto m = std::make_shared<PhysicsMaterial>();
    bool hasValues = false;
    const TypeDescriptor& d = recordDescriptor<PhysicsMaterial>();
    c.members(j, p, [&](const std::string& key, const Json& value) {
        const FieldInfo* f = d.field(key);
        if (!f) c.fail(p + "/" + key, "a field of a physics material");
        f->read(m.get(), value, c, p + "/" + key);
        if (key != "name") hasValues = true;
    });
    PhysicsSystem* sys = c.engine().findSystem<PhysicsSystem>();
    // Without a system or a name there is nothing to share under, so the material stays private to
    // this field.
    if (!sys || m->name.empty()) {
        v = std::move(m);
        return;
    }
    auto known = sys->material(m->name);
    if (!hasValues) {
        if (!known) c.fail(p, "a physics material with values, or the name of one defined before");
        v = known;
        return;
    }
    if (known && sameValues(*known, *m)) {
        v = known;
        return;
    }
    // material() searches from the newest, so later uses of the name get this one, while fields
    // already read keep the older.
    sys->addMaterial(m);
    v = std::move(m);
}

std::string FieldCodec<std::shared_ptr<PhysicsMaterial>>::text(const std::shared_ptr<PhysicsMaterial>& v) {
    return v ? v->name : "null";
}

}  // namespace engine
