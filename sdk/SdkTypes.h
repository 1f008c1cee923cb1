#pragma once
#include "engine/core/TypeRegistry.h"

namespace sdk {
// Registers the host-bridge behaviours (ADManager, LumoScript).
void registerSdkTypes(engine::TypeRegistry& types);
}
