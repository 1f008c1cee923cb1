/*
 * Hands the reset to the game, SDK and localisation modules in turn.
 */
#include "app/NewGame.h"

#include "game/GameTypes.h"
#include "localisation/LocTypes.h"
#include "sdk/SdkTypes.h"

namespace app {

void resetForNewGame() {
    game::resetGameStatics();
    sdk::resetSdkGameStatics();
    loc::resetLocGameStatics();
}

}  // namespace app
