/*
 * Moves settings in two stages: static flags into the settings controller, then the controller's
 * values into the scene. The full-bright and enemy switches skip the controller and are read
 * straight from StaticNameController.
 */
#include "game/progress/GrimbySettingsLoader.h"

#include "engine/core/SceneObject.h"
#include "game/enemy/GrimbySpawn.h"
#include "game/player/Trevant.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"

namespace game {

// The order matters: the second call reads the two controller values that the first has just
// written, and reversed it would apply the old ones.
void GrimbySettingsLoader::onCreate() {
    CheckGameSettings();
    CheckOtherGameSettings();
}

void GrimbySettingsLoader::CheckGameSettings() {
    // Inside this class the member StateNameController hides the class of that name, so the type
    // needs the game:: prefix. The reference must be wired before either method runs.
    game::StateNameController& s = *StateNameController;
    s.postProcessingIsOn = StaticNameController::POSTPROCESS;
    s.playerMouseSensitivity = StaticNameController::SENS;
}

void GrimbySettingsLoader::CheckOtherGameSettings() {
    game::StateNameController& s = *StateNameController;
    grimbyChaseEffectsVolume->setActive(s.postProcessingIsOn);
    trevant->mouseSensitivity = s.playerMouseSensitivity;
    fullbrightenabler->setActive(StaticNameController::BRIGHTNESSHACK);
    // Removal only: an enemy switched back on in the options returns with the next level.
    if (!StaticNameController::ENEMYEXISTS) {
        // The spawner is a component and the enemy a whole object, hence setEnabled for one and
        // setActive for the other.
        grimbySpawn->setEnabled(false);
        grimbyEnemy->setActive(false);
    }
}

void GrimbySettingsLoader::describe(engine::TypeInfo<GrimbySettingsLoader>& t) {
    t.field("trevant", &GrimbySettingsLoader::trevant)
        .field("StateNameController", &GrimbySettingsLoader::StateNameController)
        .field("grimbySpawn", &GrimbySettingsLoader::grimbySpawn)
        .field("generalPostProcessingVolume", &GrimbySettingsLoader::generalPostProcessingVolume)
        .field("grimbyChaseEffectsVolume", &GrimbySettingsLoader::grimbyChaseEffectsVolume)
        .field("fullbrightenabler", &GrimbySettingsLoader::fullbrightenabler)
        .field("grimbyEnemy", &GrimbySettingsLoader::grimbyEnemy)
        .method("CheckGameSettings", &GrimbySettingsLoader::CheckGameSettings)
        .method("CheckOtherGameSettings", &GrimbySettingsLoader::CheckOtherGameSettings);
}

}  // namespace game
