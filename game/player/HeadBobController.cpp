/*
 * Shifts a camera's local position in a walking rhythm, pulls it back towards a stored rest point,
 * then turns it to a point ahead of the body. The order within a frame matters: the aim is worked
 * out last, from the position that the bob and the pull have left.
 */
#include "game/player/HeadBobController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"

namespace game {

using engine::Vec3;

// _camera must already be set here, since its local position becomes the rest point and replaces
// any stored _startPos.
void HeadBobController::onCreate() {
    _charController = object().getComponent<engine::CharacterController>();
    _startPos = _camera->transform().localPosition();
}

void HeadBobController::onFrame() {
    if (!_enable) return;
    CheckMotion();
    ResetPosition();
    FocusTarget();
}

void HeadBobController::CheckMotion() {
    Vec3 v = _charController->velocity();
    float horizontal = glm::length(Vec3(v.x, 0, v.z));
    // Vertical speed is left out, so falling does not count as walking. A speed of exactly
    // _toggleSpeed still bobs.
    if (horizontal < _toggleSpeed || !_charController->isGrounded()) return;
    PlayMotion(FootStepMotion());
}

// At frequency 10 the vertical wave repeats about every 0.63 s and the sideways one every 1.26 s,
// so the camera dips twice per sideways cycle.
Vec3 HeadBobController::FootStepMotion() const {
    float t = float(engine().clock().time());
    return Vec3(std::cos(t * _frequency * 0.5f) * _amplitude * 2, std::sin(t * _frequency) * _amplitude, 0);
}

void HeadBobController::PlayMotion(Vec3 motion) {
    engine::Transform& cam = _camera->transform();
    // Adds to the current position rather than to _startPos, so offsets build up over frames until
    // ResetPosition draws them back.
    cam.setLocalPosition(cam.localPosition() + motion);
}

void HeadBobController::ResetPosition() {
    engine::Transform& cam = _camera->transform();
    Vec3 p = cam.localPosition();
    if (glm::length(p - _startPos) < 1e-5f) return;
    cam.setLocalPosition(p + (_startPos - p) * engine::clamp01(engine().clock().deltaTime()));
}

// Using the camera's own forward keeps its pitch. The point is measured from the body's centre
// line, so a camera 0.03 m to the side turns only about 0.1 degrees to face it.
void HeadBobController::FocusTarget() {
    engine::Transform& cam = _camera->transform();
    Vec3 p = object().transform().position();
    Vec3 target = Vec3(p.x, p.y + cam.localPosition().y, p.z) + 15.0f * cam.forward();
    cam.lookAt(target, engine::kUp);
}

void HeadBobController::describe(engine::TypeInfo<HeadBobController>& t) {
    t.field("_enable", &HeadBobController::_enable)
        .field("_amplitude", &HeadBobController::_amplitude)
        .field("_frequency", &HeadBobController::_frequency)
        .field("_camera", &HeadBobController::_camera)
        .field("_toggleSpeed", &HeadBobController::_toggleSpeed)
        .field("_startPos", &HeadBobController::_startPos)
        .field("_charController", &HeadBobController::_charController);
}

}  // namespace game
