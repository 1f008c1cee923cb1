#pragma once
#include "engine/core/TypeRegistry.h"

namespace loc {
// Registers the language manager and the translators.
void registerLocTypes(engine::TypeRegistry& types);
// Back to a new process's values: no manager, English as the authoring language, no texts kept.
void resetLocStatics();
}
