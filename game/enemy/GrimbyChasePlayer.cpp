/*
 * Looks up the agent and the camera on creation, then sends the agent after the camera every
 * frame.
 */
#include "game/enemy/GrimbyChasePlayer.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"

namespace game {

void GrimbyChasePlayer::onCreate() {
    agent = object().getComponent<engine::NavAgent>();
    _camera = engine::Camera::main(engine());
}

void GrimbyChasePlayer::onFrame() {
    if (!_camera) _camera = engine::Camera::main(engine());  // a camera that came after the enemy
    // Set anew each frame because the camera moves; a single call would leave the agent heading
    // for an old position.
    agent->setDestination(_camera->object().transform().position());
}

void GrimbyChasePlayer::describe(engine::TypeInfo<GrimbyChasePlayer>& t) {
    t.field("agent", &GrimbyChasePlayer::agent).field("_camera", &GrimbyChasePlayer::_camera);
}

}  // namespace game
