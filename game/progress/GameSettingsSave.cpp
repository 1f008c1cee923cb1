/*
 * Copies the controller's values once, at construction, so later changes to the controller do not
 * reach the snapshot.
 */
#include "game/progress/GameSettingsSave.h"

#include "game/progress/StateNameController.h"

namespace game {

// The float counters stay exact up to 16,777,216 wins.
GameSettingsSave::GameSettingsSave(const StateNameController& controller)
    : postProcessingEnabled(controller.postProcessingIsOn),
      mouseSensitivity(controller.playerMouseSensitivity),
      gameWins(static_cast<float>(controller.wins)),
      winterGameWins(static_cast<float>(controller.xmaswins)),
      audioVolume(controller.gameVolume) {}

}  // namespace game
