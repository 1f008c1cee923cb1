#pragma once
// The game's side of the host's exit hand-shake. The host asks before it closes the app (its
// exit dialog, the Back button), and the desktop's quit takes the same path: the player's
// progress is saved, then the process is asked to end after the frame. The handler holds no
// scene object, so a start-up scene loaded again only registers it again.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Engine;
}

namespace game {

// Saves through the first active settings controller (the level's, or the start-up scene's)
// and asks the engine to quit. A failing save is logged and the game still quits: a player
// who chose to leave is never kept in the app.
void saveAndQuit(engine::Engine& engine);

class GameExit : public engine::Component {
public:
    // Registers saveAndQuit as the bridge's exit handler.
    void onFirstFrame() override;

    static void describe(engine::TypeInfo<GameExit>& t);
};

}  // namespace game
