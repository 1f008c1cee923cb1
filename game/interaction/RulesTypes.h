#pragma once
// Registration of the game rules' behaviours: the game controller, the outcome triggers and the
// pause menu, the settings loader, the enemy, and key collection with the exit door.
#include "engine/core/TypeRegistry.h"

namespace game {
void registerRulesTypes(engine::TypeRegistry& types);
}
