#pragma once
// Plays a random footstep clip at a random volume, back to back, while a character-controller
// body moves faster than 4 metres per second with ground within 5 metres below the camera.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"  // the clip list's field codec
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class Camera;
class CharacterController;
}  // namespace engine

namespace game {

class PlayerFootstepSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _footstepSound;
    std::vector<engine::AudioClipPtr> _footstepClip;
    engine::Ref<engine::CharacterController> _characterController;
    float volumeMin = 0;  // fraction of full volume, 0 … 1
    float volumeMax = 0;  // fraction of full volume, 0 … 1
    engine::LayerMask groundLayerMask;
    engine::Ref<engine::Camera> _camera;

    void onCreate() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<PlayerFootstepSounds>& t);
};

}  // namespace game
