#pragma once
// The level's pause controller: the pause and resume buttons switch a fixed set of behaviours
// and the controller's input off and on; resume first re-applies the settings. It also owns the
// process-wide outcome flags that the end-of-game triggers set.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}

namespace game {

class FlashLightScript;
class FlashLightSway;
class GrimbyChasePlayer;
class GrimbyPatrolling;
class GrimbySettingsLoader;
class Trevant;

class PauseManager : public engine::Component {
public:
    bool _isPaused = false;
    static inline bool isDead = false;     // a defeat happened in the current level
    static inline bool isVictory = false;  // a victory happened in the current level
    engine::Ref<engine::SceneObject> _menuManager;
    engine::Ref<engine::SceneObject> _categoryButtonList;
    engine::Ref<FlashLightScript> flashLightScript;
    engine::Ref<GrimbyPatrolling> grimbyPatrolling;
    engine::Ref<GrimbyChasePlayer> grimbyChasePlayer;
    engine::Ref<FlashLightSway> flashLightSway;
    engine::Ref<Trevant> trevant;
    engine::Ref<GrimbySettingsLoader> prefsLoader;

    void onFirstFrame() override;

    void PauseGame();
    void UnpauseGame();

    static void describe(engine::TypeInfo<PauseManager>& t);
};

}  // namespace game
