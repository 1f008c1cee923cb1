#pragma once
// What the game does when the app goes to the background (the phone's home button, a call, the
// screen switched off): the player comes back to the pause menu, not to a game that ran on
// without them or to a chase already lost, and the win counters are on disk in case the system
// ends the process while it is away.
namespace engine {
class Engine;
}

namespace app {

// Opens the pause menu the way the player would, by the level's pause button, when that
// button is there to press: not while an outcome panel, the begin panel or another panel that
// hides the controls is up, and not when the menu is already open. Then writes the save file.
void enterBackground(engine::Engine& engine);

// Writes the save file of the scene now running, as it stands.
void saveProgress(engine::Engine& engine);

}  // namespace app
