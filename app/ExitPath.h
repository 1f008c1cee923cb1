#pragma once
// Leaving the game from the platform. The host's exit hand-shake ("kestraExitGame", answered by
// the exit handler the start-up scene registers) saves and asks the engine to quit; a platform
// loop ends once the engine says so. The desktop's own quit (the window closed, Escape) takes
// the same path, so progress is saved the same way whichever side asked.
namespace engine {
class Engine;
}

namespace app {

// Runs the bridge's exit hand-shake as if the host had called it; without a bridge or a
// registered handler the game is saved and asked to quit all the same.
void quitFromPlatform(engine::Engine& e);

// For the platform loops (desktop and Android): stop after the frame that asked.
bool shouldQuit(const engine::Engine& e);

}  // namespace app
