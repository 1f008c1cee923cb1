/*
 * Gives the player's behaviour classes their names in the caller's registry, one call per class
 * and nothing kept here.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/FlashLight.h"
#include "game/player/HeadBobController.h"
#include "game/player/Movement.h"
#include "game/player/NewBehaviourScript.h"
#include "game/player/PlayerFootstepSounds.h"
#include "game/player/PlayerMovement.h"
#include "game/player/Trevant.h"

namespace game {

// A new behaviour needs its header included above and a line here. The string is independent of
// the class name, so renaming a class does not rename its entry.
void registerPlayerTypes(engine::TypeRegistry& types) {
    types.add<Trevant>("Trevant");
    types.add<RenderMaterial>("RenderMaterial");
    types.add<FlashLightScript>("FlashLightScript");
    types.add<FlashLightSway>("FlashLightSway");
    types.add<SwayFlashLightMotion>("SwayFlashLightMotion");
    types.add<PlayerMovement>("PlayerMovement");
    types.add<HeadBobController>("HeadBobController");
    types.add<PlayerFootstepSounds>("PlayerFootstepSounds");
    types.add<Movement>("Movement");
    types.add<NewBehaviourScript>("NewBehaviourScript");
}

}  // namespace game
