#pragma once
// Holding the enemy still: switching its patrol and chase off stops only their destination
// updates, so the pause menu and the end of a game also stop the navigation agent where it
// stands, and resuming lets it walk on.
#include "engine/core/Object.h"

namespace game {

class GrimbyChasePlayer;
class GrimbyPatrolling;

// Sets the stop switch of the agents the two behaviours drive (usually one, on the enemy).
void holdEnemy(const engine::Ref<GrimbyPatrolling>& patrol, const engine::Ref<GrimbyChasePlayer>& chase, bool held);

}  // namespace game
