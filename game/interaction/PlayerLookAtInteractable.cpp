/*
 * Each frame casts two rays from the camera: the first clears the interact button and the prompt,
 * the second shows them again when it meets the shut exit door. A press with the exact number of
 * keys opens the door once. The key count, the button and the press flag belong to
 * PlayerInteractions, which runs later in the frame and can show the button again for a key.
 */
#include "game/interaction/PlayerLookAtInteractable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Text.h"
#include "game/interaction/DoorOpenRotation.h"
#include "game/interaction/PlayerInteractions.h"
#include "localisation/LanguageManager.h"

namespace game {

std::string PlayerLookAtInteractable::promptFor(int keysCollected) {
    // With six keys needed and four collected, the prompt asks for 2 more; at six it is empty.
    const int missing = kKeysNeeded - keysCollected;
    if (missing == 0) return {};
    // The given Chinese pieces are the source; an overseas build shows their rows' English.
    return loc::LanguageManager::fromChinese(" 要打开这扇门还需要") + std::to_string(missing) +
           loc::LanguageManager::fromChinese("把钥匙");
}

void PlayerLookAtInteractable::onFirstFrame() { _camera = engine::Camera::main(engine()); }

void PlayerLookAtInteractable::onFrame() {
    // The reset has to come first, or it would hide the button and prompt the door check has just
    // shown.
    LookAtInteractablesFalse();
    LookAtExitDoor();
}

void PlayerLookAtInteractable::LookAtInteractablesFalse() {
    auto* physics = engine().findSystem<engine::PhysicsSystem>();
    if (!physics) return;
    const engine::Transform& eye = _camera->object().transform();
    // No layer mask is passed here, unlike the door's ray. When the ray meets nothing within
    // kResetReach, button and prompt stay as they are.
    if (!physics->raycast(eye.position(), eye.forward(), kResetReach)) return;
    playerInteractions->KeyButtonOn(false);
    _interactText->setActive(false);
}

void PlayerLookAtInteractable::LookAtExitDoor() {
    auto* physics = engine().findSystem<engine::PhysicsSystem>();
    if (!physics) return;
    const engine::Transform& eye = _camera->object().transform();
    if (!physics->raycast(eye.position(), eye.forward(), kDoorReach, _exitDoorLayerMask)) return;
    // An opened door returns before the button is shown, so it neither offers a prompt nor uses up
    // a press.
    if (_exitDoorOpen) return;

    PlayerInteractions& keys = *playerInteractions;
    keys.KeyButtonOn(true);
    const bool pressed = keys.E;
    TextShow();
    // The prompt is already up at this point, so pressing with five of six keys leaves the missing
    // count on screen and the door shut.
    if (!(pressed || engine().input().wentDown("EKey")) || keys.keysCollected != kKeysNeeded) return;
    // Set before the sound and the animation; later frames then stop at the check above and the
    // opening is not started again.
    _exitDoorOpen = true;
    keys.E = false;  // the press is used up by the door it opens
    _doorOpenSound->play();
    doorOpenRotation->doorRotate();
}

void PlayerLookAtInteractable::TextShow() {
    engine::SceneObject& prompt = *_interactText;
    engine::Text* text = prompt.getComponent<engine::Text>();
    if (!text) throw engine::MissingReference("no Text on " + prompt.path());
    // The text is written before the prompt is activated, so it never appears with the previous
    // count.
    text->text = promptFor(playerInteractions->keysCollected);
    prompt.setActive(true);
}

void PlayerLookAtInteractable::describe(engine::TypeInfo<PlayerLookAtInteractable>& t) {
    t.field("doorOpenRotation", &PlayerLookAtInteractable::doorOpenRotation)
        .field("playerInteractions", &PlayerLookAtInteractable::playerInteractions)
        .field("_camera", &PlayerLookAtInteractable::_camera)
        .field("_interactText", &PlayerLookAtInteractable::_interactText)
        .field("_exitDoorLayerMask", &PlayerLookAtInteractable::_exitDoorLayerMask)
        .field("_exitDoorOpen", &PlayerLookAtInteractable::_exitDoorOpen)
        .field("_doorOpenSound", &PlayerLookAtInteractable::_doorOpenSound)
        .method("LookAtInteractablesFalse", &PlayerLookAtInteractable::LookAtInteractablesFalse)
        .method("LookAtExitDoor", &PlayerLookAtInteractable::LookAtExitDoor)
        .method("TextShow", &PlayerLookAtInteractable::TextShow);
}

}  // namespace game
