/*
 * Scales the velocity by the frame time, so (0, 0, 2) covers two metres each second at any frame
 * rate.
 */
#include "game/player/Movement.h"

#include "engine/core/Engine.h"

namespace game {

void Movement::onFrame() {
    engine::Transform& t = object().transform();
    t.setPosition(t.position() + movementVector * engine().clock().deltaTime());
}

void Movement::describe(engine::TypeInfo<Movement>& t) { t.field("movementVector", &Movement::movementVector); }

}  // namespace game
