/*
 * Turns the input axes into a controller move and a view turn each frame. The turn is split: yaw
 * goes to the body, pitch to the main camera found on the first frame. The move comes first, so it
 * uses the facing left by the previous frame.
 */
#include "game/player/PlayerMovement.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"

namespace game {

using engine::Vec3;

void PlayerMovement::onFirstFrame() {
    _charController = object().getComponent<engine::CharacterController>();
    _camera = engine::Camera::main(engine());
    if (!_charController) engine().log().info("No Character Controller attached to Player");
}

void PlayerMovement::onFrame() {
    engine::Engine& e = engine();
    const float dt = e.clock().deltaTime();
    float h = e.input().axis("Horizontal");
    float v = e.input().axis("Vertical");
    engine::Transform& body = object().transform();
    // The directions come from the body, which this class only yaws, so looking up or down does
    // not change the walking direction.
    _charController->move(_speed * (dt * (v * body.forward() + h * body.right())));

    float mx = e.input().axis("Mouse X") * _mouseSensitivity * dt;
    float my = e.input().axis("Mouse Y") * _mouseSensitivity * dt;
    // At sensitivity 450, a full axis over 0.02 s gives my = 9 and a pitch change of 18 degrees.
    // From -80 that would reach -98 and is held at -90.
    xRotation = engine::clamp(xRotation - 2 * my, _minCameraview, _maxCameraview);
    _camera->object().transform().setLocalEulerAngles(Vec3(xRotation, 0, 0));
    body.rotateLocal(Vec3(0, 2 * mx, 0));
}

void PlayerMovement::describe(engine::TypeInfo<PlayerMovement>& t) {
    t.field("_speed", &PlayerMovement::_speed)
        .field("_mouseSensitivity", &PlayerMovement::_mouseSensitivity)
        .field("_minCameraview", &PlayerMovement::_minCameraview)
        .field("_maxCameraview", &PlayerMovement::_maxCameraview)
        .field("_charController", &PlayerMovement::_charController)
        .field("_camera", &PlayerMovement::_camera)
        .field("xRotation", &PlayerMovement::xRotation);
}

}  // namespace game
