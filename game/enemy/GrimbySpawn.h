#pragma once
// Keeps the enemy switched off until the first key is taken, then switches it on once, where
// the level placed it. While this behaviour is disabled it switches nothing on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlayerInteractions;

class GrimbySpawn : public engine::Component {
public:
    engine::Ref<PlayerInteractions> playerInteractions;
    engine::Ref<engine::SceneObject> grimby;
    bool OneTime = false;  // the enemy has been switched on

    void onFrame() override;

    static void describe(engine::TypeInfo<GrimbySpawn>& t);
};

}  // namespace game
