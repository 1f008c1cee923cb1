/*
 * Holds five behaviours that share no fields but can meet on the same body and camera.
 * PlayerMovement moves the body and sets the main camera's pitch, HeadBobController shifts and
 * re-aims the camera it was given, and PlayerFootstepSounds reads the body's speed and looks for
 * ground below the main camera. Movement and NewBehaviourScript stand apart from these. References
 * are fetched in onCreate or onFirstFrame, or set from outside, before the per-frame code uses
 * them.
 */
#include "game/player/SimpleBody.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Vec3;

// ---- PlayerMovement ----

void PlayerMovement::onFirstFrame() {
    _charController = object().getComponent<engine::CharacterController>();
    _camera = engine::Camera::main(engine());
    if (!_charController) engine().log().info("No Character Controller attached to Player");
}

// Walks first and turns second, so a turn affects the walking direction from the next frame on.
void PlayerMovement::onFrame() {
    engine::Engine& e = engine();
    const float dt = e.clock().deltaTime();
    float h = e.input().axis("Horizontal");
    float v = e.input().axis("Vertical");
    engine::Transform& body = object().transform();
    // Multiplying by the frame time turns metres per second into this frame's step: speed 8 at
    // full axis over 0.02 s moves 0.16 m.
    _charController->move(_speed * (dt * (v * body.forward() + h * body.right())));

    float mx = e.input().axis("Mouse X") * _mouseSensitivity * dt;
    float my = e.input().axis("Mouse Y") * _mouseSensitivity * dt;
    // The pitch is kept in a field and clamped there, not read back from the camera, so pushing on
    // past a limit stores no excess and the view returns at once when the look reverses.
    xRotation = engine::clamp(xRotation - 2 * my, _minCameraview, _maxCameraview);
    // Overwrites the camera's whole local rotation, with yaw and roll at zero, so the camera turns
    // sideways only through its parent.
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

// ---- HeadBobController ----

void HeadBobController::onCreate() {
    _charController = object().getComponent<engine::CharacterController>();
    // Taken before any bob has moved the camera. A later reading could store a shifted position as
    // the rest point.
    _startPos = _camera->transform().localPosition();
}

// Turning _enable off leaves the camera wherever the last frame put it, since the easing back to
// rest stops as well.
void HeadBobController::onFrame() {
    if (!_enable) return;
    CheckMotion();
    ResetPosition();
    FocusTarget();
}

void HeadBobController::CheckMotion() {
    Vec3 v = _charController->velocity();
    float horizontal = glm::length(Vec3(v.x, 0, v.z));
    // Both conditions end only the bob. ResetPosition and FocusTarget still run, so the camera
    // settles after the body stops or leaves the ground.
    if (horizontal < _toggleSpeed || !_charController->isGrounded()) return;
    PlayMotion(FootStepMotion());
}

// Driven by the game clock rather than by distance walked, so walking faster does not quicken the
// rhythm. With the default amplitude the offset peaks at 0.03 m sideways and 0.015 m vertically.
Vec3 HeadBobController::FootStepMotion() const {
    float t = float(engine().clock().time());
    return Vec3(std::cos(t * _frequency * 0.5f) * _amplitude * 2, std::sin(t * _frequency) * _amplitude, 0);
}

void HeadBobController::PlayMotion(Vec3 motion) {
    engine::Transform& cam = _camera->transform();
    cam.setLocalPosition(cam.localPosition() + motion);
}

void HeadBobController::ResetPosition() {
    engine::Transform& cam = _camera->transform();
    Vec3 p = cam.localPosition();
    // Close enough counts as home, which ends the otherwise endless approach to the rest point.
    if (glm::length(p - _startPos) < 1e-5f) return;
    // Covers a share of the gap equal to the frame time: 2 percent at 0.02 s. The clamp matters
    // only for frames longer than a second, which would otherwise overshoot.
    cam.setLocalPosition(p + (_startPos - p) * engine::clamp01(engine().clock().deltaTime()));
}

void HeadBobController::FocusTarget() {
    engine::Transform& cam = _camera->transform();
    Vec3 p = object().transform().position();
    // The camera's local height is added to the body's world height, which matches the real eye
    // height only if the camera hangs directly under an upright, unscaled body.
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

// ---- PlayerFootstepSounds ----

void PlayerFootstepSounds::onCreate() { _camera = engine::Camera::main(engine()); }

// Each early return leaves a clip that is already playing to finish, so stopping mid-step does not
// cut the sound off.
void PlayerFootstepSounds::onFrame() {
    engine::Engine& e = engine();
    auto* physics = e.findSystem<engine::PhysicsSystem>();
    if (!physics) return;
    Vec3 from = _camera->object().transform().position();
    if (!physics->raycast(from, -engine::kUp, 5, groundLayerMask)) return;
    // Keeps a new step from restarting the source, and guards the volume and clip below from
    // changing while a sound plays.
    if (_footstepSound->isPlaying()) return;
    if (!(glm::length(_characterController->velocity()) > 4)) return;
    // An empty clip list plays nothing rather than reading past its end.
    if (_footstepClip.empty()) return;
    // Volume and clip are drawn anew for each step and set before play, so they apply to the step
    // being started. The same clip may come up twice running.
    _footstepSound->volume = e.random().range(volumeMin, volumeMax);
    _footstepSound->clip = _footstepClip[size_t(e.random().range(0, int(_footstepClip.size())))];
    _footstepSound->play();
}

void PlayerFootstepSounds::describe(engine::TypeInfo<PlayerFootstepSounds>& t) {
    t.field("_footstepSound", &PlayerFootstepSounds::_footstepSound)
        .field("_footstepClip", &PlayerFootstepSounds::_footstepClip)
        .field("_characterController", &PlayerFootstepSounds::_characterController)
        .field("volumeMin", &PlayerFootstepSounds::volumeMin)
        .field("volumeMax", &PlayerFootstepSounds::volumeMax)
        .field("groundLayerMask", &PlayerFootstepSounds::groundLayerMask)
        .field("_camera", &PlayerFootstepSounds::_camera);
}

// ---- Movement ----

void Movement::onFrame() {
    // Writes the position directly, so nothing here stops the object at obstacles. A zero vector
    // leaves it in place.
    engine::Transform& t = object().transform();
    t.setPosition(t.position() + movementVector * engine().clock().deltaTime());
}

void Movement::describe(engine::TypeInfo<Movement>& t) { t.field("movementVector", &Movement::movementVector); }

// ---- NewBehaviourScript ----

void NewBehaviourScript::onFirstFrame() {
    auto* rect = object().getComponent<engine::RectTransform>();
    // The check comes before the loop because rect is dereferenced there.
    if (!rect) throw engine::MissingReference("NewBehaviourScript needs an interface rectangle on its object");
    for (const Vec3& c : rect->worldCorners()) {
        char line[96];
        std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", c.x, c.y, c.z);
        engine().log().info(line);
    }
}

void NewBehaviourScript::describe(engine::TypeInfo<NewBehaviourScript>&) {}

}  // namespace game
