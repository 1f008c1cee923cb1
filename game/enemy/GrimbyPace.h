#pragma once
// Grimby walks his rounds and runs at the player he sees: the agent's speed follows the sight
// switch, so a player can tell from his gait (and his animation) whether he is coming.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class NavAgent;
}

namespace game {

class SwitchAIStates;

class GrimbyPace : public engine::Component {
public:
    engine::Ref<engine::NavAgent> agent;  // found on creation: the agent on the same object
    engine::Ref<SwitchAIStates> sight;    // the sight switch; missing: he always walks
    float walkSpeed = 2.2f;   // metres per second, on patrol
    float chaseSpeed = 4.5f;  // metres per second, while the player is in sight

    void onCreate() override;
    void onFrame() override;

    static void describe(engine::TypeInfo<GrimbyPace>& t);
};

}  // namespace game
