/*
 * Fans out to the game's folders: one call registers their types, the other puts back their
 * statics. Enemy and player take part in the first only.
 */
#include "game/GameTypes.h"

#include "game/enemy/EnemyTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/interaction/InteractionTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/progress/ProgressTypes.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& types) {
    registerProgressTypes(types);
    registerFlowTypes(types);
    registerEnemyTypes(types);
    registerInteractionTypes(types);
    registerPlayerTypes(types);
}

void resetGameStatics() {
    resetProgressStatics();
    resetFlowStatics();
    resetInteractionStatics();
}

}  // namespace game
