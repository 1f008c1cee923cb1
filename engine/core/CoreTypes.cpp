/*
 * Adds Camera to the type registry under the name "Camera".
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Camera.h"

namespace engine {
void registerCoreTypes(TypeRegistry& types) { types.add<Camera>("Camera"); }
}
