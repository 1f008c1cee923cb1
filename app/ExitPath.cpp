/*
 * Tries the bridge's exit first, with a direct save and quit as the fallback.
 */
#include "app/ExitPath.h"

#include "engine/core/Engine.h"
#include "game/flow/GameExit.h"
#include "sdk/ADManager.h"

namespace app {

void quitFromPlatform(engine::Engine& e) {
    if (sdk::ADManager* bridge = sdk::ADManager::_instance.get()) bridge->kestraExitGame();
    // A handler that has already requested the quit must not be followed by a second save.
    if (!e.quitRequested()) game::saveAndQuit(e);
}

bool shouldQuit(const engine::Engine& e) { return e.quitRequested(); }

}  // namespace app
