#pragma once
// A one-behaviour enemy driver: sight check, then either the patrol step (toward the last patrol
// point, facing it) or the chase step (toward the main camera).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Camera;
class NavAgent;
class SceneObject;
}  // namespace engine

namespace game {

class GrimbyAI : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> patrolPoints;
    engine::LayerMask whatIsPlayer;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Camera> _camera;
    float sightRange = 0;  // metres
    bool playerInSightRange = false;

    void onCreate() override;
    void onFrame() override;

    void Patroling();
    void ChasePlayer();

    static void describe(engine::TypeInfo<GrimbyAI>& t);
};

}  // namespace game
