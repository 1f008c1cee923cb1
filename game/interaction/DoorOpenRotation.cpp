/*
 * Plays one named animation on the referenced animator and keeps no opened flag, so a caller
 * wanting a single opening must guard the call.
 */
#include "game/interaction/DoorOpenRotation.h"

#include "engine/anim/Animator.h"

namespace game {

void DoorOpenRotation::doorRotate() { doorAnim->play(doorHingeAnimation, 0, 0); }

void DoorOpenRotation::describe(engine::TypeInfo<DoorOpenRotation>& t) {
    t.field("doorAnim", &DoorOpenRotation::doorAnim)
        .field("doorHingeAnimation", &DoorOpenRotation::doorHingeAnimation)
        .method("doorRotate", &DoorOpenRotation::doorRotate);
}

}  // namespace game
