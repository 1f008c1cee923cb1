#pragma once
// Key collection and the exit door: their behaviours by scene name, and the key holder.
#include "engine/core/TypeRegistry.h"

namespace game {
void registerInteractionTypes(engine::TypeRegistry& types);
// Back to a new process's values: no PlayerInteractions instance.
void resetInteractionStatics();
}  // namespace game
