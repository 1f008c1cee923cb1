#pragma once
// Every folder of the game registers its own types; this registers them all, and puts back the
// static fields the game keeps per process (tests start each case from a new process's state; a
// phone's new game in a process that ran one before starts from it too).
#include "engine/core/TypeRegistry.h"

namespace game {
void registerGameTypes(engine::TypeRegistry& types);
void resetGameStatics();
}  // namespace game
