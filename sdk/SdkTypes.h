#pragma once
#include "engine/core/TypeRegistry.h"

namespace sdk {
// Registers the host-bridge behaviours (ADManager, LumoScript).
void registerSdkTypes(engine::TypeRegistry& types);
// Back to a new process's values: no bridge, the widgets' enable count and the native ads' list
// cleared.
void resetSdkStatics();
}
