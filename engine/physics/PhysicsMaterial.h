#pragma once
// Surface response of a collider. Materials are shared: several colliders point at one, and a
// change to it shows on all of them from the next physics step.
#include <memory>
#include <string>

#include "engine/core/TypeInfo.h"

namespace engine {

// How the values of the two touching materials are combined. When the two materials ask for
// different modes, the higher one in this priority wins: Maximum, Multiply, Minimum, Average.
enum class Combine : int { Average = 0, Minimum = 1, Maximum = 2, Multiply = 3 };

struct PhysicsMaterial {
    std::string name;
    float dynamicFriction = 0.6f;  // Coulomb coefficient while sliding
    // Kept for content; the solver has one coefficient per contact and uses dynamicFriction.
    float staticFriction = 0.6f;
    float bounciness = 0.0f;       // restitution, 0..1
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;

    PhysicsMaterial() = default;
    PhysicsMaterial(std::string n, float dynamicF, float staticF, float bounce = 0,
                    Combine friction = Combine::Average, Combine bounceMode = Combine::Average)
        : name(std::move(n)), dynamicFriction(dynamicF), staticFriction(staticF), bounciness(bounce),
          frictionCombine(friction), bounceCombine(bounceMode) {}

    static void describe(TypeInfo<PhysicsMaterial>& t);
};

// Combined value of a contact pair (a missing material counts as the default one).
float combineFriction(const PhysicsMaterial* a, const PhysicsMaterial* b);
float combineBounce(const PhysicsMaterial* a, const PhysicsMaterial* b);
float combineValues(float a, Combine ma, float b, Combine mb);

// In scene data a material is null or {"name": ..., "dynamicFriction": ..., ...}. Materials of
// one name are shared within a physics system: {"name": N} alone refers to the latest material
// described under N (an unknown name is a scene error); a description with values shares the
// known material when the values are the same and otherwise becomes the latest one of N.
template <>
struct FieldCodec<std::shared_ptr<PhysicsMaterial>> {
    static void read(std::shared_ptr<PhysicsMaterial>& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const std::shared_ptr<PhysicsMaterial>& v);
    static bool parse(std::shared_ptr<PhysicsMaterial>&, std::string_view) { return false; }
};

}  // namespace engine
