#pragma once
// The exit door's look-at prompt. Every frame it first hides the interact button and the prompt
// whenever the view ray meets anything close, then, looking at the shut door from within reach,
// shows the button and how many keys are missing; with six keys the interact control opens it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

class DoorOpenRotation;
class PlayerInteractions;

class PlayerLookAtInteractable : public engine::Component {
public:
    // Before the key ray, which shows the button again while a key is in reach.
    static constexpr int kExecutionOrder = 100;
    static constexpr int kKeysNeeded = 6;
    static constexpr float kResetReach = 25;  // metres
    static constexpr float kDoorReach = 5;    // metres

    engine::Ref<DoorOpenRotation> doorOpenRotation;
    engine::Ref<PlayerInteractions> playerInteractions;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::SceneObject> _interactText;  // carries the prompt's Text
    engine::LayerMask _exitDoorLayerMask;
    bool _exitDoorOpen = false;
    engine::Ref<engine::AudioSource> _doorOpenSound;

    void onFirstFrame() override;
    void onFrame() override;

    void LookAtInteractablesFalse();
    void LookAtExitDoor();
    void TextShow();

    // The prompt for a count of keys: empty once none is missing.
    static std::string promptFor(int keysCollected);

    static void describe(engine::TypeInfo<PlayerLookAtInteractable>& t);
};

}  // namespace game
