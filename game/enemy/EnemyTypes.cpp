/*
 * Ties each enemy behaviour class to the name it is registered under, so the type registry can be
 * asked for it by that string.
 */
#include "game/enemy/EnemyTypes.h"

#include "game/enemy/GrimbyAI.h"
#include "game/enemy/GrimbyBillboarding.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyDread.h"
#include "game/enemy/GrimbyFollowPlayer.h"
#include "game/enemy/GrimbyGait.h"
#include "game/enemy/GrimbyPace.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/enemy/GrimbyScare.h"
#include "game/enemy/GrimbySpawn.h"
#include "game/enemy/SwitchAIStates.h"

namespace game {

// The strings are separate from the C++ class names: renaming a class leaves its registered name
// alone, while changing a string here changes the name that scene data must use.
void registerEnemyTypes(engine::TypeRegistry& types) {
    types.add<SwitchAIStates>("SwitchAIStates");
    types.add<GrimbyPatrolling>("GrimbyPatrolling");
    types.add<GrimbyChasePlayer>("GrimbyChasePlayer");
    types.add<GrimbyAI>("GrimbyAI");
    types.add<GrimbyFollowPlayer>("GrimbyFollowPlayer");
    types.add<GrimbySpawn>("GrimbySpawn");
    types.add<GrimbyBillboarding>("GrimbyBillboarding");
    types.add<GrimbyGait>("GrimbyGait");
    types.add<GrimbyPace>("GrimbyPace");
    types.add<GrimbyDread>("GrimbyDread");
    types.add<GrimbyScare>("GrimbyScare");
}

}  // namespace game
