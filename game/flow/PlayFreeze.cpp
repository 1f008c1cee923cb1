#include "game/flow/PlayFreeze.h"

#include "game/enemy/EnemyHold.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/player/FlashLight.h"
#include "game/player/Trevant.h"

namespace game {

void freezePlay(const engine::Ref<FlashLightScript>& flashLightScript,
                const engine::Ref<GrimbyPatrolling>& grimbyPatrolling,
                const engine::Ref<GrimbyChasePlayer>& grimbyChasePlayer,
                const engine::Ref<FlashLightSway>& flashLightSway, const engine::Ref<Trevant>& trevant,
                bool frozen) {
    flashLightScript->setEnabled(!frozen);
    grimbyPatrolling->setEnabled(!frozen);
    grimbyChasePlayer->setEnabled(!frozen);
    flashLightSway->setEnabled(!frozen);
    // The sight switch re-enables one of the two behaviours at its next frame and the agent
    // would walk on to its last destination: hold the agent itself, or a frozen player is caught.
    holdEnemy(grimbyPatrolling, grimbyChasePlayer, frozen);
    trevant->controllerPauseState = frozen;
}

}  // namespace game
