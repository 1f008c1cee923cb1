#pragma once
// Key collection: a ray from the camera finds a key within reach, offers the on-screen interact
// button and takes the key on the interact control (the "EKey" button going down, or the flag
// `E` the on-screen button sets). It counts the keys, writes the key label and plays the pickup.
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class Camera;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class PlayerInteractions : public engine::Component {
public:
    // After the door's look-at prompt, whose reset would otherwise hide the button shown here.
    static constexpr int kExecutionOrder = 110;
    static constexpr float kReach = 5;  // metres
    static inline const std::string kKeyLabel = "钥匙: ";

    // The scene's instance: the most recently created one.
    static inline engine::Ref<PlayerInteractions> _instance;
    static const engine::Ref<PlayerInteractions>& Instance() { return _instance; }

    engine::LayerMask interactableLayerMask;
    int keysCollected = 0;
    engine::Ref<engine::SceneObject> GotKeyBox;
    engine::CallbackList onInteract;  // of the key last found by the ray
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Text> keyText;
    engine::Ref<engine::AudioSource> _keyPickupSound;
    bool E = false;  // interact request from the on-screen button, for the frame after the press
    engine::Ref<engine::SceneObject> KeyButton;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    // Shows or hides the interact button, touching it only when its visibility differs.
    void KeyButtonOn(bool Btn);
    // The on-screen interact button. With a key in reach it opens the got-key dialog (Grimby
    // holds while it is up) and arms an interstitial; at the shut exit door the button stands
    // for the door: the press is the door's (its prompt shows, six keys open it) and takes
    // nothing else.
    void EPresd(bool e);
    void CollectionRaycast();

    static void describe(engine::TypeInfo<PlayerInteractions>& t);

private:
    bool keyInReach_ = false;  // the latest ray found a key
};

}  // namespace game
