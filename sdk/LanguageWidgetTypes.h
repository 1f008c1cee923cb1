#pragma once
// The ad widget that follows the interface language (`guoneishow`). It asks the language
// manager, which itself follows the bridge, so it sits in its own library above both, and the
// bridge's library never links the language layer.
#include "engine/core/TypeRegistry.h"

namespace sdk {
void registerSdkLanguageTypes(engine::TypeRegistry& types);
// Back to a new process's values: the loading object not shown yet.
void resetSdkLanguageStatics();
}  // namespace sdk
