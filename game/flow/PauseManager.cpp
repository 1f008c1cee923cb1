#include "game/flow/PauseManager.h"

#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/flow/PlayFreeze.h"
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
    freezePlay(flashLightScript, grimbyPatrolling, grimbyChasePlayer, flashLightSway, trevant, true);
    _isPaused = true;
}

void PauseManager::UnpauseGame() {
    prefsLoader->CheckGameSettings();
    prefsLoader->CheckOtherGameSettings();
    freezePlay(flashLightScript, grimbyPatrolling, grimbyChasePlayer, flashLightSway, trevant, false);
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
