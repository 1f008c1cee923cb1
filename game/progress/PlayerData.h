#pragma once
// The player record that travels between the settings controller and the save file. Only
// Wins and XmasWins reach the file; the rest lives in memory only.
#include <cstdint>

#include "engine/core/TypeInfo.h"

namespace game {

class StateNameController;

struct PlayerData {
    bool PostProcessingIsOn = false;
    float PlayerMouseSensitivity = 0;  // degrees per touch-pad unit, as Trevant's
    std::int32_t Wins = 0;
    std::int32_t XmasWins = 0;  // wins on the winter map
    float GameVolume = 0;              // fraction of full volume, 0 … 1
    bool FirstStartup = false;
    bool SplashScreenDisabled = false;

    // All seven values copied from the controller.
    static PlayerData FromPlayer(const StateNameController& player);

    static void describe(engine::TypeInfo<PlayerData>& t);
};

}  // namespace game
