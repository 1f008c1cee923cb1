#include "game/flow/PauseManager.h"

#include "game/enemy/EnemyHold.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/player/FlashLight.h"
#include "game/player/Trevant.h"
#include "game/progress/GrimbySettingsLoader.h"

namespace game {

void PauseManager::onFirstFrame() {
    _isPaused = false;
    isDead = false;
    isVictory = false;
}

void PauseManager::PauseGame() {
    flashLightScript->setEnabled(false);
    grimbyPatrolling->setEnabled(false);
    grimbyChasePlayer->setEnabled(false);
    flashLightSway->setEnabled(false);
    // The sight switch re-enables one of the two behaviours at its next frame and the agent
    // would walk on to its last destination: hold the agent itself, or a paused player is caught.
    holdEnemy(grimbyPatrolling, grimbyChasePlayer, true);
    trevant->controllerPauseState = true;
    _isPaused = true;
}

void PauseManager::UnpauseGame() {
    prefsLoader->CheckGameSettings();
    prefsLoader->CheckOtherGameSettings();
    flashLightScript->setEnabled(true);
    grimbyPatrolling->setEnabled(true);
    grimbyChasePlayer->setEnabled(true);
    flashLightSway->setEnabled(true);
    holdEnemy(grimbyPatrolling, grimbyChasePlayer, false);
    trevant->controllerPauseState = false;
    _isPaused = false;
}

void PauseManager::describe(engine::TypeInfo<PauseManager>& t) {
    t.field("_isPaused", &PauseManager::_isPaused)
        .field("_menuManager", &PauseManager::_menuManager)
        .field("_categoryButtonList", &PauseManager::_categoryButtonList)
        .field("flashLightScript", &PauseManager::flashLightScript)
        .field("grimbyPatrolling", &PauseManager::grimbyPatrolling)
        .field("grimbyChasePlayer", &PauseManager::grimbyChasePlayer)
        .field("flashLightSway", &PauseManager::flashLightSway)
        .field("trevant", &PauseManager::trevant)
        .field("prefsLoader", &PauseManager::prefsLoader)
        .method("PauseGame", &PauseManager::PauseGame)
        .method("UnpauseGame", &PauseManager::UnpauseGame);
}

}  // namespace game
