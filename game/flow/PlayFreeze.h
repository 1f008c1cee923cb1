#pragma once
// Stopping play where it stands: the pause menu and both ends of a game switch off the same
// behaviours (the flashlight and its sway, Grimby's patrol and chase), hold Grimby's agent and
// take the controller's input away; resuming from the pause menu gives all of it back.
#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace game {

class FlashLightScript;
class FlashLightSway;
class GrimbyChasePlayer;
class GrimbyPatrolling;
class Trevant;

// In that order; a missing reference ends the step where it is met, as a hook's would.
void freezePlay(const engine::Ref<FlashLightScript>& flashLightScript,
                const engine::Ref<GrimbyPatrolling>& grimbyPatrolling,
                const engine::Ref<GrimbyChasePlayer>& grimbyChasePlayer,
                const engine::Ref<FlashLightSway>& flashLightSway, const engine::Ref<Trevant>& trevant,
                bool frozen);

// While the got-key dialog is up (the controls hidden) Grimby holds too, or a key near his
// rounds costs a phone player the game before the dialog can be closed. His behaviours are
// reached through the level's pause controller; closing the dialog lets him walk on unless the
// pause menu or an outcome holds him. A level without them has nothing to hold.
void holdEnemyForDialog(engine::Engine& engine, bool shown);

}  // namespace game
