#pragma once
#include "engine/core/TypeRegistry.h"

namespace engine {
class Engine;
// Colliders, rigid bodies and the character controller, by their scene names.
void registerPhysicsTypes(TypeRegistry& types);
// Adds the physics system to an engine (once).
class PhysicsSystem& addPhysicsSystem(Engine& engine);
}  // namespace engine
