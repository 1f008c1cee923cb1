#pragma once
// The game flow's behaviours, by their scene names, and the flow's per-process state.
#include "engine/core/TypeRegistry.h"

namespace game {
void registerFlowTypes(engine::TypeRegistry& types);
// Back to a new process's values: the outcome flags, the first-launch mark, the controller.
void resetFlowStatics();
}  // namespace game
