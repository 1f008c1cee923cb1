/*
 * Publishes the callback list as a scene field; PlayerInteractions invokes it.
 */
#include "game/interaction/Interactable.h"

namespace game {

void Interactable::describe(engine::TypeInfo<Interactable>& t) { t.field("onInteract", &Interactable::onInteract); }

}  // namespace game
