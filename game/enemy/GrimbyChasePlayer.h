#pragma once
// The enemy's chase: the agent heads for the main camera, the player's eye point.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Camera;
class NavAgent;
}  // namespace engine

namespace game {

class GrimbyChasePlayer : public engine::Component {
public:
    engine::Ref<engine::NavAgent> agent;   // found on creation
    engine::Ref<engine::Camera> _camera;   // the main camera, found on creation

    void onCreate() override;
    void onFrame() override;

    static void describe(engine::TypeInfo<GrimbyChasePlayer>& t);
};

}  // namespace game
