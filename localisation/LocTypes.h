#pragma once
#include "engine/core/TypeRegistry.h"

namespace loc {
// Registers the language manager and the translators.
void registerLocTypes(engine::TypeRegistry& types);
// What belongs to one game goes back to a new process's values: no manager, English as the
// authoring language until the next manager settles it. The texts already written to the text
// file stay known, so that each is written once per process.
void resetLocGameStatics();
// Back to a new process's values, the written texts forgotten too.
void resetLocStatics();
}
