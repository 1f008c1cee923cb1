#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {
class Engine;
class NavSystem;
// NavAgent, NavSettings, NavWalkable by their scene names.
void registerNavTypes(TypeRegistry& types);
// Adds the navigation system (once); meshes are cached in cacheDir and taken from the shipped
// folder shippedDir when given.
NavSystem& addNavSystem(Engine& engine, std::string cacheDir = {}, std::string shippedDir = {});
}  // namespace engine
