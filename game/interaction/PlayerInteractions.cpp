#include "game/interaction/PlayerInteractions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/PlayFreeze.h"
#include "game/interaction/Interactable.h"
#include "localisation/LanguageManager.h"

namespace game {

void PlayerInteractions::onCreate() { _instance = this; }

void PlayerInteractions::onFirstFrame() {
    _camera = engine::Camera::main(engine());
    KeyButtonOn(false);
}

void PlayerInteractions::onFrame() {
    CollectionRaycast();
    // A press counts for the frame after it: the door (which looks first) or the key in reach
    // has taken it by now. Left set, it would take the next key that comes into view unpressed.
    E = false;
}

void PlayerInteractions::KeyButtonOn(bool Btn) {
    if (KeyButton->activeInHierarchy() != Btn) KeyButton->setActive(Btn);
}

void PlayerInteractions::EPresd(bool e) {
    E = e;
    if (!KeyButton->activeInHierarchy() || !keyInReach_) return;
    GAmeManger::_instance()->HideController();
    GotKeyBox->setActive(true);
    holdEnemyForDialog(engine(), true);
    armInterstitial(engine(), kTagGotKey);
}

void PlayerInteractions::CollectionRaycast() {
    auto* physics = engine().findSystem<engine::PhysicsSystem>();
    if (!physics) return;
    const engine::Transform& eye = _camera->object().transform();
    auto hit = physics->raycast(eye.position(), eye.forward(), kReach, interactableLayerMask);
    auto* key = hit ? hit->collider->object().getComponent<Interactable>() : nullptr;
    keyInReach_ = key != nullptr;
    if (!key) return;

    KeyButtonOn(true);
    onInteract = key->onInteract;
    if (!engine().input().wentDown("EKey") && !E) return;

    // A press is used up by the key it takes; otherwise every key that later comes into reach
    // would be taken without one.
    E = false;
    // The count rises whatever the key's calls do; a broken call is logged, not a lost key.
    engine().guarded(*this, "onInteract", [&] { onInteract.invoke(); });
    keysCollected += 1;
    keyText->text = loc::LanguageManager::fromChinese(kKeyLabel) + std::to_string(keysCollected);
    _keyPickupSound->play();
    KeyButtonOn(false);
}

void PlayerInteractions::describe(engine::TypeInfo<PlayerInteractions>& t) {
    t.field("interactableLayerMask", &PlayerInteractions::interactableLayerMask)
        .field("keysCollected", &PlayerInteractions::keysCollected)
        .field("GotKeyBox", &PlayerInteractions::GotKeyBox)
        .field("onInteract", &PlayerInteractions::onInteract)
        .field("_camera", &PlayerInteractions::_camera)
        .field("keyText", &PlayerInteractions::keyText)
        .field("_keyPickupSound", &PlayerInteractions::_keyPickupSound)
        .field("E", &PlayerInteractions::E)
        .field("KeyButton", &PlayerInteractions::KeyButton)
        .method("KeyButtonOn", &PlayerInteractions::KeyButtonOn)
        .method("EPresd", &PlayerInteractions::EPresd)
        .method("CollectionRaycast", &PlayerInteractions::CollectionRaycast);
}

}  // namespace game
