#include "game/flow/DontDestroy.h"

#include "engine/core/Engine.h"

namespace game {

void DontDestroy::onFirstFrame() {
    for (DontDestroy* other : engine().findAll<DontDestroy>()) {
        if (other == this || other->object().name() != object().name()) continue;
        // Only an older copy sends this one away. Two copies that arrive with the same load
        // run their first frames together; without this check the earlier one would leave
        // for the later, and the one that came first would not be the one that lives on.
        if (other->sequence() < sequence()) {
            engine().destroy(object());
            return;
        }
    }
    object().surviveLoads();
}

}  // namespace game
