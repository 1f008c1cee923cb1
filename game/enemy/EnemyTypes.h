#pragma once
// The enemy's behaviours, by their scene names. The enemy keeps no per-process state.
#include "engine/core/TypeRegistry.h"

namespace game {
void registerEnemyTypes(engine::TypeRegistry& types);
}  // namespace game
