#pragma once
// The exit volume: whatever enters it wins the game. The victory is counted once per level and
// saved; the rest of the sequence (freeze, panel, interstitial, controls) runs at every entry.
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
class StateNameController;
class Trevant;

class EndGameTrigger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> victoryui;
    engine::Ref<game::StateNameController> StateNameController;
    engine::Ref<kits::BlurManager> blurManager;
    engine::Ref<kits::ModalWindowManager> modalWindowManager;
    engine::Ref<FlashLightScript> flashLightScript;
    engine::Ref<GrimbyPatrolling> grimbyPatrolling;
    engine::Ref<GrimbyChasePlayer> grimbyChasePlayer;
    engine::Ref<FlashLightSway> flashLightSway;
    engine::Ref<Trevant> trevant;

    void onTriggerEnter(engine::Collider& other) override;
    // The victory sequence, as an entry into the volume runs it.
    void Victory();

    bool winCounted() const { return winCounted_; }

    static void describe(engine::TypeInfo<EndGameTrigger>& t);

private:
    bool winCounted_ = false;
};

}  // namespace game
