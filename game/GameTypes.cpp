#include "game/GameTypes.h"

#include "game/flow/DontDestroy.h"
#include "game/interaction/RulesTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/flow/GameInit.h"
#include "game/flow/Splash.h"
#include "game/flow/SplashScreenManager.h"
#include "game/progress/DevSettings.h"
#include "game/progress/OptionsControls.h"
#include "game/progress/SerializedStateNameController.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& types) {
    types.add<StateNameController>("StateNameController");
    types.add<StaticNameController>("StaticNameController");
    types.add<SerializedStateNameController>("SerializedStateNameController");
    types.add<OptionsControls>("OptionsControls");
    types.add<DevSettings>("DevSettings");
    types.add<Splash>("Splash");
    types.add<SplashScreenManager>("SplashScreenManager");
    types.add<FirstLaunchCheck>("FirstLaunchCheck");
    types.add<GameInit>("GameInit");
    types.add<DontDestroy>("DontDestroy");
    registerRulesTypes(types);
    registerPlayerTypes(types);
}

}  // namespace game
