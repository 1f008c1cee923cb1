#pragma once
// Walks a character-controller body with the move axes and turns it with the look axes: the
// body yaws, its camera pitches.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Camera;
class CharacterController;
}  // namespace engine

namespace game {

class PlayerMovement : public engine::Component {
public:
    float _speed = 8;               // metres per second at full axis
    float _mouseSensitivity = 450;  // degrees per second at full look axis, doubled in the code (the view turns 2 × this)
    float _minCameraview = -90;     // degrees, lowest camera pitch
    float _maxCameraview = 90;      // degrees, highest camera pitch
    engine::Ref<engine::CharacterController> _charController;
    engine::Ref<engine::Camera> _camera;
    float xRotation = 0;            // degrees, the camera's pitch now

    void onFirstFrame() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<PlayerMovement>& t);
};

}  // namespace game
