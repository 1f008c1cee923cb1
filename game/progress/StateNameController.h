#pragma once
// The scene's working copy of the player's settings and win counters. On creation it loads the
// save file, or creates it when there is none; only the counters come from the file.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "game/progress/StaticNameController.h"

namespace game {

class StateNameController : public engine::Component {
public:
    bool postProcessingIsOn = true;
    float playerMouseSensitivity = 8;  // degrees per touch-pad unit, as Trevant's
    // A scene without its own values starts from the process-wide counters.
    int wins = StaticNameController::WIN;
    int xmaswins = StaticNameController::XMASWIN;
    float gameVolume = 0;              // fraction of full volume, 0 … 1
    bool firstStartup = false;
    bool splashScreenDisabled = false;

    void onCreate() override;
    void onFirstFrame() override;

    // Copies the saved counters into this controller and the process-wide flags; without a
    // usable file nothing changes.
    void LoadPlayer();
    // Writes the save file; "GAME SAVED" only once it is really written.
    void SavePlayer();
    // Prints the saved record.
    void Test();

    static void describe(engine::TypeInfo<StateNameController>& t);
};

}  // namespace game
