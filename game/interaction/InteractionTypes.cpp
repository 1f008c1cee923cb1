/*
 * Ties the interaction behaviours to the names they are registered under, and clears the one
 * static reference they share.
 */
#include "game/interaction/InteractionTypes.h"

#include "game/interaction/DoorOpenRotation.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/KeyRotationScript.h"
#include "game/interaction/PlayerInteractions.h"
#include "game/interaction/PlayerLookAtInteractable.h"

namespace game {

void registerInteractionTypes(engine::TypeRegistry& types) {
    types.add<Interactable>("Interactable");
    types.add<PlayerInteractions>("PlayerInteractions");
    types.add<KeyRotationScript>("KeyRotationScript");
    types.add<PlayerLookAtInteractable>("PlayerLookAtInteractable");
    types.add<DoorOpenRotation>("DoorOpenRotation");
}

// Only the reference is dropped; the key count lives in the instance. The next PlayerInteractions
// to be created fills it again.
void resetInteractionStatics() { PlayerInteractions::_instance = {}; }

}  // namespace game
