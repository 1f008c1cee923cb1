#pragma once
// A snapshot of the settings controller's values, counters as floats. The save file does not
// use it.
#include "engine/core/TypeInfo.h"

namespace game {

class StateNameController;

struct GameSettingsSave {
    bool postProcessingEnabled = false;
    float mouseSensitivity = 0;  // degrees per touch-pad unit, as Trevant's
    float gameWins = 0;          // a count
    float winterGameWins = 0;    // a count
    float audioVolume = 0;       // fraction of full volume, 0 … 1

    explicit GameSettingsSave(const StateNameController& controller);
};

}  // namespace game
