/*
 * Ties each class of the game's rules to a fixed text name in the caller's registry. The work is
 * one flat run of calls, with no branch, no result and no state kept here. A behaviour needs both
 * its header above and its own line below to be registered by this function.
 */
#include "game/interaction/RulesTypes.h"

#include "game/enemy/GrimbyAI.h"
#include "game/enemy/GrimbyBillboarding.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyDread.h"
#include "game/enemy/GrimbyFollowPlayer.h"
#include "game/enemy/GrimbyGait.h"
#include "game/enemy/GrimbyPace.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/enemy/GrimbyScare.h"
#include "game/enemy/GrimbySpawn.h"
#include "game/enemy/SwitchAIStates.h"
#include "game/flow/EndGameTrigger.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/GrimbyKillTriggerScript.h"
#include "game/flow/PauseManager.h"
#include "game/flow/RewardedContinue.h"
#include "game/flow/GameExit.h"
#include "game/interaction/DoorOpenRotation.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/KeyRotationScript.h"
#include "game/interaction/PlayerInteractions.h"
#include "game/interaction/PlayerLookAtInteractable.h"
#include "game/progress/GrimbySettingsLoader.h"

namespace game {

// The template argument is checked by the compiler, but the string is not. Renaming a class
// therefore leaves its registered name as it was, and a mistyped string still compiles. Keep a
// string unchanged while stored data or lookups still use it.
void registerRulesTypes(engine::TypeRegistry& types) {
    // The unusual capitals and spelling are part of the registered name, so tidying them here
    // would register a different name.
    types.add<GAmeManger>("GAmeManger");
    types.add<EndGameTrigger>("EndGameTrigger");
    types.add<GrimbyKillTriggerScript>("GrimbyKillTriggerScript");
    types.add<PauseManager>("PauseManager");
    types.add<RewardedContinue>("RewardedContinue");
    types.add<GameExit>("GameExit");
    types.add<GrimbySettingsLoader>("GrimbySettingsLoader");
    types.add<SwitchAIStates>("SwitchAIStates");
    types.add<GrimbyPatrolling>("GrimbyPatrolling");
    types.add<GrimbyChasePlayer>("GrimbyChasePlayer");
    types.add<GrimbyAI>("GrimbyAI");
    types.add<GrimbyFollowPlayer>("GrimbyFollowPlayer");
    types.add<GrimbySpawn>("GrimbySpawn");
    types.add<GrimbyBillboarding>("GrimbyBillboarding");
    types.add<GrimbyGait>("GrimbyGait");
    types.add<GrimbyPace>("GrimbyPace");
    types.add<GrimbyDread>("GrimbyDread");
    types.add<GrimbyScare>("GrimbyScare");
    types.add<Interactable>("Interactable");
    types.add<PlayerInteractions>("PlayerInteractions");
    types.add<KeyRotationScript>("KeyRotationScript");
    types.add<PlayerLookAtInteractable>("PlayerLookAtInteractable");
    types.add<DoorOpenRotation>("DoorOpenRotation");
}

}  // namespace game
