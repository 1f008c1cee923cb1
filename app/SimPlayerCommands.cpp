// Commands that drive the player's on-screen controls and the autonomous player.
#include "app/Sim.h"

namespace app {

void addPlayerSimCommands(SimCommandTable&) {
    // joystick, touchpad, goto and bot arrive with the player and level modules.
}

}  // namespace app
