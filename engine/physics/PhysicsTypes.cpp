/*
 * Ties physics to the engine: the component types go into the registry under string names, and the
 * system that simulates them is added to an engine.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& types) {
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<MeshCollider>("MeshCollider");
    types.add<RigidBody>("RigidBody");
    types.add<CharacterController>("CharacterController");
}

PhysicsSystem& addPhysicsSystem(Engine& engine) {
    // A repeated call returns the system already added, so no second world is made.
    if (auto* s = engine.findSystem<PhysicsSystem>()) return *s;
    return engine.addSystem<PhysicsSystem>(engine);
}

}  // namespace engine
