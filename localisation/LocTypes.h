#pragma once
#include "engine/core/TypeRegistry.h"

namespace loc {
// Registers the language manager and the translators.
void registerLocTypes(engine::TypeRegistry& types);
}
