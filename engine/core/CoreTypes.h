#pragma once
#include "engine/core/TypeRegistry.h"

namespace engine {
// Registers the component types of engine/core (Camera).
void registerCoreTypes(TypeRegistry& types);
}
