/*
 * Puts the shared flags back by hand; the values repeat the header's initialisers, so both lists
 * must change together.
 */
#include "game/progress/StaticNameController.h"

namespace game {

void StaticNameController::resetStatics() {
    POSTPROCESS = false;
    SENS = 0;
    WIN = 0;
    XMASWIN = 0;
    DEV = false;
    ENEMYEXISTS = true;
    BRIGHTNESSHACK = false;
    GAMEFIRSTLAUNCH = false;
    SHOWSPLASH = false;
}

}  // namespace game
