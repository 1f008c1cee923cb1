#include "game/flow/PlayFreeze.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/enemy/EnemyHold.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/PauseManager.h"
#include "game/player/FlashLight.h"
#include "game/player/Trevant.h"

namespace game {

namespace {
bool gotKeyDialogShown() {
    const GAmeManger* gm = GAmeManger::_instance().get();
    const engine::SceneObject* box = gm ? gm->GotKeyBox.get() : nullptr;
    return box && box->activeInHierarchy();
}
}  // namespace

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
    holdEnemy(grimbyPatrolling, grimbyChasePlayer, frozen || gotKeyDialogShown());
    trevant->controllerPauseState = frozen;
}

void holdEnemyForDialog(engine::Engine& engine, bool shown) {
    const PauseManager* pause = engine.findFirst<PauseManager>(true);
    if (!pause) return;
    const bool held = shown || pause->_isPaused || PauseManager::isDead || PauseManager::isVictory;
    holdEnemy(pause->grimbyPatrolling, pause->grimbyChasePlayer, held);
}

}  // namespace game
