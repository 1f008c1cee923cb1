#include "game/flow/EndGameTrigger.h"

#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/PauseManager.h"
#include "game/flow/PlayFreeze.h"
#include "game/player/FlashLight.h"
#include "game/player/Trevant.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"
#include "kits/menu/BlurManager.h"
#include "kits/menu/ModalWindowManager.h"

namespace game {

void EndGameTrigger::onTriggerEnter(engine::Collider&) { Victory(); }

void EndGameTrigger::Victory() {
    PauseManager::isVictory = true;
    game::StateNameController& record = *StateNameController;
    // A win counts once per level: walking out of the exit volume and back in is not a second
    // escape, though it shows the outcome again.
    if (!winCounted_) {
        winCounted_ = true;
        // The counter stops at its largest value rather than wrap to a negative one.
        if (record.wins < std::numeric_limits<std::int32_t>::max()) record.wins += 1;
        StaticNameController::WIN = record.wins;
    }
    record.SavePlayer();
    freezePlay(flashLightScript, grimbyPatrolling, grimbyChasePlayer, flashLightSway, trevant, true);
    victoryui->setActive(true);
    armInterstitial(engine(), kTagVictory);
    // Found by a scene-wide search, not through the static instance.
    if (GAmeManger* gm = engine().findFirst<GAmeManger>()) gm->GameWin();
    else throw engine::MissingReference("no active GAmeManger in the scene");
}

void EndGameTrigger::describe(engine::TypeInfo<EndGameTrigger>& t) {
    t.field("victoryui", &EndGameTrigger::victoryui)
        .field("StateNameController", &EndGameTrigger::StateNameController)
        .field("blurManager", &EndGameTrigger::blurManager)
        .field("modalWindowManager", &EndGameTrigger::modalWindowManager)
        .field("flashLightScript", &EndGameTrigger::flashLightScript)
        .field("grimbyPatrolling", &EndGameTrigger::grimbyPatrolling)
        .field("grimbyChasePlayer", &EndGameTrigger::grimbyChasePlayer)
        .field("flashLightSway", &EndGameTrigger::flashLightSway)
        .field("trevant", &EndGameTrigger::trevant)
        .method("Victory", &EndGameTrigger::Victory);
}

}  // namespace game
