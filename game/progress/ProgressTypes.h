#pragma once
// Progress and settings: their behaviours by scene name, and the process-wide flags and save path.
#include "engine/core/TypeRegistry.h"

namespace game {
void registerProgressTypes(engine::TypeRegistry& types);
// Back to a new process's values: StaticNameController's flags, and the save file's path is
// taken again from the next engine's data folder.
void resetProgressStatics();
}  // namespace game
