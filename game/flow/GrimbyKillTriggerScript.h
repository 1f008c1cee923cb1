#pragma once
// The enemy's kill volume: whatever enters it loses the game. Nothing is saved. With a scare
// set, play stops at once but the panel, the interstitial and the game controller's part wait
// for the scare to end.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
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
class GrimbyScare;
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
    engine::Ref<GrimbyScare> scare;  // optional: played between the catch and the panel

    void onTriggerEnter(engine::Collider& other) override;
    // The defeat sequence, as an entry into the volume runs it.
    void Defeat();

    static void describe(engine::TypeInfo<GrimbyKillTriggerScript>& t);

private:
    void showDefeat();
    engine::Sequence ShowDefeatAfter(float seconds);
};

}  // namespace game
