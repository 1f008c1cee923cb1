#pragma once
// A plain mover: slides straight toward a target at a fixed speed, ignoring the navigation mesh
// and colliders, and comes to rest exactly on it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}

namespace game {

class GrimbyFollowPlayer : public engine::Component {
public:
    float _enemySpeed = 5;  // metres per second
    engine::Ref<engine::SceneObject> target;

    void onFrame() override;

    static void describe(engine::TypeInfo<GrimbyFollowPlayer>& t);
};

}  // namespace game
