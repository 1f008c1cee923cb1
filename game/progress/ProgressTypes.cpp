/*
 * Registers the progress components under the names scenes use, and resets the static state they
 * share. A new component of this group needs its own add line here.
 */
#include "game/progress/ProgressTypes.h"

#include "game/progress/DevSettings.h"
#include "game/progress/GrimbySettingsLoader.h"
#include "game/progress/BrightnessSetting.h"
#include "game/progress/OptionsControls.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/SerializedStateNameController.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"

namespace game {

void registerProgressTypes(engine::TypeRegistry& types) {
    types.add<StateNameController>("StateNameController");
    types.add<StaticNameController>("StaticNameController");
    types.add<SerializedStateNameController>("SerializedStateNameController");
    types.add<OptionsControls>("OptionsControls");
    types.add<BrightnessSetting>("BrightnessSetting");
    types.add<DevSettings>("DevSettings");
    types.add<GrimbySettingsLoader>("GrimbySettingsLoader");
}

// Statics survive from one engine to the next in the same process; without this a second game
// would start with the first one's flags and save path.
void resetProgressStatics() {
    StaticNameController::resetStatics();
    SaveSystem::resetPath();
}

}  // namespace game
