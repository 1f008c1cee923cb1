/*
 * Stops with an exception when the object has no rectangle, and otherwise writes one log line per
 * corner.
 */
#include "game/player/NewBehaviourScript.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace game {

void NewBehaviourScript::onFirstFrame() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect) throw engine::MissingReference("NewBehaviourScript needs an interface rectangle on its object");
    for (const engine::Vec3& c : rect->worldCorners()) {
        // snprintf cuts longer text to 95 characters plus the terminator, so large coordinates
        // cannot overrun the buffer.
        char line[96];
        std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", c.x, c.y, c.z);
        engine().log().info(line);
    }
}

void NewBehaviourScript::describe(engine::TypeInfo<NewBehaviourScript>&) {}

}  // namespace game
