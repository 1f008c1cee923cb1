/*
 * A creation hook that leaves the loading to the controller its field references.
 */
#include "game/flow/GameInit.h"

namespace game {

void GameInit::onCreate() { StateNameController->LoadPlayer(); }

void GameInit::describe(engine::TypeInfo<GameInit>& t) {
    t.field("StateNameController", &GameInit::StateNameController);
}

}  // namespace game
