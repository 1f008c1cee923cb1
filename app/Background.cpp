#include "app/Background.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/flow/PauseManager.h"
#include "game/progress/StateNameController.h"

namespace app {

namespace {

// The level's pause button is the one whose click pauses: its other bindings open the menu
// and hide the controls, so pressing it gives exactly what the player's own press gives.
engine::Button* pauseButton(engine::Engine& e) {
    for (engine::Component* c : e.findByTypeName("Button")) {
        auto* b = static_cast<engine::Button*>(c);
        if (!b->acceptsInput()) continue;
        for (const engine::BoundCall& call : b->onClick.calls)
            if (call.method == "PauseGame") return b;
    }
    return nullptr;
}

}  // namespace

void enterBackground(engine::Engine& e) {
    const bool outcome = game::PauseManager::isDead || game::PauseManager::isVictory;
    auto* pause = e.findFirst<game::PauseManager>();
    if (!outcome && pause && !pause->_isPaused)
        if (engine::Button* b = pauseButton(e)) b->tap();
    saveProgress(e);
}

void saveProgress(engine::Engine& e) {
    for (engine::Component* c : e.findByTypeName("StateNameController"))
        static_cast<game::StateNameController*>(c)->SavePlayer();
}

}  // namespace app
