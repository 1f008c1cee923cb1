/*
 * Polls the key count and holds the enemy inactive until it reaches one; OneTime then ends the
 * polling, so later switching by other code stands.
 */
#include "game/enemy/GrimbySpawn.h"

#include "engine/core/SceneObject.h"
#include "game/interaction/PlayerInteractions.h"

namespace game {

void GrimbySpawn::onFrame() {
    if (OneTime) return;
    engine::SceneObject* enemy = grimby.get();
    if (playerInteractions->keysCollected >= 1 && enemy) {
        enemy->setActive(true);
        OneTime = true;
    } else if (enemy) {
        // Repeated each frame, so an enemy that starts active is switched off too.
        enemy->setActive(false);
    }
}

void GrimbySpawn::describe(engine::TypeInfo<GrimbySpawn>& t) {
    t.field("playerInteractions", &GrimbySpawn::playerInteractions)
        .field("grimby", &GrimbySpawn::grimby)
        .field("OneTime", &GrimbySpawn::OneTime);
}

}  // namespace game
