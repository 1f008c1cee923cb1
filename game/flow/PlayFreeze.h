#pragma once
// Stopping play where it stands: the pause menu and both ends of a game switch off the same
// behaviours (the flashlight and its sway, Grimby's patrol and chase), hold Grimby's agent and
// take the controller's input away; resuming from the pause menu gives all of it back.
#include "engine/core/Object.h"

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

}  // namespace game
