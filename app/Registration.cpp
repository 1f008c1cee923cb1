// The one place that knows every module: one line per module's registration.
#include "app/Registration.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "game/GameTypes.h"
#include "sdk/SdkTypes.h"

namespace app {

void registerAllTypes(engine::TypeRegistry& types) {
    engine::registerCoreTypes(types);
    game::registerGameTypes(types);
    sdk::registerSdkTypes(types);
}

void addAllSystems(engine::Engine& engine) {
}

}  // namespace app
