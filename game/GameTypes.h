#pragma once
// Registration of every behaviour and record of the game, one line per type.
#include "engine/core/TypeRegistry.h"

namespace game {
void registerGameTypes(engine::TypeRegistry& types);
}
