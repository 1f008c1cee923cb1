#pragma once
// The enemy's kill volume: whatever enters it loses the game. Nothing is saved.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}
namespace kits {
class BlurManager;
class ModalWindowManager;
}  // namespace kits

namespace game {

class FlashLightScript;
class FlashLightSway;
class GrimbyChasePlayer;
class GrimbyPatrolling;
class Trevant;

class GrimbyKillTriggerScript : public engine::Component {
public:
    engine::Ref<engine::SceneObject> gameoverui;
    engine::Ref<kits::BlurManager> blurManager;
    engine::Ref<kits::ModalWindowManager> modalWindowManager;
    engine::Ref<FlashLightScript> flashLightScript;
    engine::Ref<GrimbyPatrolling> grimbyPatrolling;
    engine::Ref<GrimbyChasePlayer> grimbyChasePlayer;
    engine::Ref<FlashLightSway> flashLightSway;
    engine::Ref<Trevant> trevant;

    void onTriggerEnter(engine::Collider& other) override;
    // The defeat sequence, as an entry into the volume runs it.
    void Defeat();

    static void describe(engine::TypeInfo<GrimbyKillTriggerScript>& t);
};

}  // namespace game
