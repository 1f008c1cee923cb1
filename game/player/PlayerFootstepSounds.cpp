/*
 * Puts each frame through a chain of checks (physics present, ground below, source idle, body fast
 * enough, clips available) and starts one clip only when all pass. No step timer is kept: the
 * length of the playing clip sets the pace.
 */
#include "game/player/PlayerFootstepSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"

namespace game {

void PlayerFootstepSounds::onCreate() { _camera = engine::Camera::main(engine()); }

void PlayerFootstepSounds::onFrame() {
    engine::Engine& e = engine();
    auto* physics = e.findSystem<engine::PhysicsSystem>();
    if (!physics) return;
    engine::Vec3 from = _camera->object().transform().position();
    // The 5 metres include the camera's height. With the camera 1.7 m above the feet, ground up to
    // 3.3 m below them still counts, so a low jump does not silence the steps.
    if (!physics->raycast(from, -engine::kUp, 5, groundLayerMask)) return;
    if (_footstepSound->isPlaying()) return;
    // This is the full speed, vertical part included, and exactly 4 stays silent.
    if (!(glm::length(_characterController->velocity()) > 4)) return;
    // An empty clip list plays nothing rather than reading past its end.
    if (_footstepClip.empty()) return;
    _footstepSound->volume = e.random().range(volumeMin, volumeMax);
    // Relies on the integer range leaving out its upper bound: three clips must give 0, 1 or 2.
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

}  // namespace game
