#pragma once
// A snapshot of the settings controller's values, counters as floats. The save file does not
// use it.
#include "engine/core/TypeInfo.h"

namespace game {

class StateNameController;

struct GameSettingsSave {
    bool postProcessingEnabled = false;
    float mouseSensitivity = 0;
    float gameWins = 0;
    float winterGameWins = 0;
    float audioVolume = 0;

    explicit GameSettingsSave(const StateNameController& controller);
};

}  // namespace game
