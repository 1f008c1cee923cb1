#pragma once
// Small behaviours for a player body moved by a character controller (rather than the rigid
// body of Trevant): walking and looking, a camera bob, footsteps; plus a constant-velocity
// mover and a layout diagnostic.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class Camera;
class CharacterController;
class SceneObject;
}  // namespace engine

namespace game {

class PlayerMovement : public engine::Component {
public:
    float _speed = 8;
    float _mouseSensitivity = 450;
    float _minCameraview = -90;
    float _maxCameraview = 90;
    engine::Ref<engine::CharacterController> _charController;
    engine::Ref<engine::Camera> _camera;
    float xRotation = 0;  // camera pitch, degrees

    void onFirstFrame() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<PlayerMovement>& t);
};

class HeadBobController : public engine::Component {
public:
    bool _enable = true;
    float _amplitude = 0.015f;
    float _frequency = 10;
    engine::Ref<engine::SceneObject> _camera;
    float _toggleSpeed = 3;
    engine::Vec3 _startPos{0};
    engine::Ref<engine::CharacterController> _charController;

    void onCreate() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<HeadBobController>& t);

private:
    void CheckMotion();
    engine::Vec3 FootStepMotion() const;
    void PlayMotion(engine::Vec3 motion);
    void ResetPosition();
    void FocusTarget();
};

class PlayerFootstepSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _footstepSound;
    std::vector<engine::AudioClipPtr> _footstepClip;
    engine::Ref<engine::CharacterController> _characterController;
    float volumeMin = 0;
    float volumeMax = 0;
    engine::LayerMask groundLayerMask;
    engine::Ref<engine::Camera> _camera;

    void onCreate() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<PlayerFootstepSounds>& t);
};

class Movement : public engine::Component {
public:
    engine::Vec3 movementVector{0};

    void onFrame() override;
    static void describe(engine::TypeInfo<Movement>& t);
};

// Logs the world corners of its own interface rectangle once.
class NewBehaviourScript : public engine::Component {
public:
    void onFirstFrame() override;
    static void describe(engine::TypeInfo<NewBehaviourScript>& t);
};

}  // namespace game
