/*
 * Connects navigation to the engine by registering its types by name and creating its system on
 * demand.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"

namespace engine {

void registerNavTypes(TypeRegistry& types) {
    types.add<NavAgent>("NavAgent");
    types.add<NavSettings>("NavSettings");
    types.add<NavWalkable>("NavWalkable");
}

NavSystem& addNavSystem(Engine& engine, std::string cacheDir, std::string shippedDir) {
    // If the system already exists, it is returned as is and this call's cacheDir and shippedDir
    // are ignored.
    if (auto* s = engine.findSystem<NavSystem>()) return *s;
    return engine.addSystem<NavSystem>(engine, std::move(cacheDir), std::move(shippedDir));
}

}  // namespace engine
