#pragma once
#include "engine/core/TypeRegistry.h"

namespace sdk {
// Registers the host-bridge behaviours (ADManager, LumoScript).
void registerSdkTypes(engine::TypeRegistry& types);
// What belongs to one game goes back to a new process's values: no bridge, no native ads listed.
// The widgets' enable count stays: it counts the panels opened in the whole process.
void resetSdkGameStatics();
// Back to a new process's values, the enable count too.
void resetSdkStatics();
}
