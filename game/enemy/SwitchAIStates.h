#pragma once
// The enemy's sight switch: every frame, chase while the player is inside the sight sphere and
// patrol otherwise. The sphere is a distance test; walls do not hide the player.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Engine;
}

namespace game {

class GrimbyChasePlayer;
class GrimbyPatrolling;

// Whether any collider on `layers` touches the sphere; false without a physics world.
bool playerWithin(engine::Engine& engine, engine::Vec3 centre, float radius, engine::LayerMask layers);

class SwitchAIStates : public engine::Component {
public:
    engine::LayerMask whatIsPlayer;
    float sightRange = 0;  // metres, radius of the sight sphere
    bool playerInSightRange = false;
    engine::Ref<game::GrimbyChasePlayer> GrimbyChasePlayer;
    engine::Ref<game::GrimbyPatrolling> GrimbyPatrolling;

    void onFrame() override;

    static void describe(engine::TypeInfo<SwitchAIStates>& t);
};

}  // namespace game
