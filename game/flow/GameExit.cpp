/*
 * Hands the ad bridge an exit callback on the first frame. When the bridge calls it, progress is
 * saved if a controller is found, and the quit request follows.
 */
#include "game/flow/GameExit.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "game/progress/StateNameController.h"
#include "sdk/ADManager.h"

namespace game {

void saveAndQuit(engine::Engine& engine) {
    engine.log().info("==exit: saving and quitting==");
    try {
        if (StateNameController* progress = engine.findFirst<StateNameController>()) progress->SavePlayer();
        else engine.log().error("exit: no settings controller in the scene, nothing saved");
    } catch (const std::exception& x) {
        engine.log().error(std::string("exit: saving failed: ") + x.what());
    }
    // Kept outside the try block, so a missing controller or a std::exception from SavePlayer
    // still leads to the quit.
    engine.requestQuit();
}

void GameExit::onFirstFrame() {
    engine::Engine& e = engine();
    sdk::ADManager::_instance->reigstExitCb([&e] { saveAndQuit(e); });
}

void GameExit::describe(engine::TypeInfo<GameExit>&) {}

}  // namespace game
