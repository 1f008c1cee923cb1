/*
 * Switches play off and on for the pause menu through freezePlay, the same call the defeat trigger
 * uses. The static outcome flags decide what a resume does: with neither set play is released,
 * with one set it stays frozen and only the controls are hidden. The paused flag is also read by
 * holdEnemyForDialog, which keeps the enemy held while the menu is up.
 */
#include "game/flow/PauseManager.h"

#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/PlayFreeze.h"
#include "game/player/FlashLight.h"
#include "game/player/Trevant.h"
#include "game/progress/GrimbySettingsLoader.h"

namespace game {

void PauseManager::onFirstFrame() {
    _isPaused = false;
    // The outcome flags are static and outlive the scene; without this reset, a defeat in the last
    // level would stop UnpauseGame from releasing play in this one.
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
    // An outcome that came while the menu was up stands: Grimby held, the controller paused,
    // the outcome panel shown, and the controls (which the resume button shows) hidden again.
    if (isDead || isVictory) {
        if (GAmeManger* gm = GAmeManger::_instance().get()) gm->HideController();
    } else {
        // Releasing play does not free the enemy while the got-key dialog is visible: freezePlay
        // checks for that itself.
        freezePlay(flashLightScript, grimbyPatrolling, grimbyChasePlayer, flashLightSway, trevant, false);
    }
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
