/*
 * Moves the object by setting its position directly, a bounded step each frame.
 */
#include "game/enemy/GrimbyFollowPlayer.h"

#include "engine/core/Engine.h"

namespace game {

void GrimbyFollowPlayer::onFrame() {
    engine::Transform& t = object().transform();
    const engine::Vec3 goal = target->transform().position();
    // Scaling by frame time keeps the speed even: 5 metres per second over 0.02 seconds is 0.1
    // metres.
    t.setPosition(engine::moveTowards(t.position(), goal, _enemySpeed * engine().clock().deltaTime()));
}

void GrimbyFollowPlayer::describe(engine::TypeInfo<GrimbyFollowPlayer>& t) {
    t.field("_enemySpeed", &GrimbyFollowPlayer::_enemySpeed).field("target", &GrimbyFollowPlayer::target);
}

}  // namespace game
