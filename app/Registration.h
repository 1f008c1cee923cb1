#pragma once
#include "engine/core/TypeRegistry.h"

namespace app {
// Every component type the game's scene files may name: engine, kits, game, sdk, localisation.
void registerAllTypes(engine::TypeRegistry& types);
// Engine systems every run needs (physics, navigation, animation, audio), added to a new engine.
void addAllSystems(class engine::Engine& engine);
}
