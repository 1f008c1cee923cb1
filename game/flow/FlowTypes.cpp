/*
 * Ties the flow behaviours to the type registry under their scene names, and puts back the static
 * state that outlives a level, for a fresh game in the same process.
 */
#include "game/flow/FlowTypes.h"

#include "game/flow/DontDestroy.h"
#include "game/flow/EndGameTrigger.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/GameExit.h"
#include "game/flow/GameInit.h"
#include "game/flow/GrimbyKillTriggerScript.h"
#include "game/flow/PauseManager.h"
#include "game/flow/RewardedContinue.h"
#include "game/flow/Splash.h"
#include "game/flow/SplashScreenManager.h"

namespace game {

void registerFlowTypes(engine::TypeRegistry& types) {
    // The string is the name the type is known by, so renaming a class must leave it alone.
    types.add<GAmeManger>("GAmeManger");
    types.add<EndGameTrigger>("EndGameTrigger");
    types.add<GrimbyKillTriggerScript>("GrimbyKillTriggerScript");
    types.add<PauseManager>("PauseManager");
    types.add<RewardedContinue>("RewardedContinue");
    types.add<GameExit>("GameExit");
    types.add<Splash>("Splash");
    types.add<SplashScreenManager>("SplashScreenManager");
    types.add<FirstLaunchCheck>("FirstLaunchCheck");
    types.add<GameInit>("GameInit");
    types.add<DontDestroy>("DontDestroy");
}

void resetFlowStatics() {
    GAmeManger::instance = {};
    // Either flag left true would make the controller's timerCheck stop the reminder at the first
    // physics step after its timing starts.
    PauseManager::isDead = false;
    PauseManager::isVictory = false;
    FirstLaunchCheck::resetStatics();
}

}  // namespace game
