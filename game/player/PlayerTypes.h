#pragma once
#include "engine/core/TypeRegistry.h"

namespace game {
// The player body's behaviours, by their scene names.
void registerPlayerTypes(engine::TypeRegistry& types);
}  // namespace game
