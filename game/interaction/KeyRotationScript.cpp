#include "game/interaction/KeyRotationScript.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace game {

void KeyRotationScript::onFirstFrame() { posOffset = object().transform().position(); }

void KeyRotationScript::onFrame() {
    engine::Transform& t = object().transform();
    t.rotateLocal({speed * engine().clock().deltaTime(), 0, 0});
    // The fixed-step clock, so the bob keeps step with the physics the key sits among.
    const double time = engine().clock().physicsTime();
    tempPos = posOffset;
    tempPos.y = posOffset.y + amplitude * float(std::sin(time * double(engine::kPi) * double(frequency)));
    t.setPosition(tempPos);
}

}  // namespace game
