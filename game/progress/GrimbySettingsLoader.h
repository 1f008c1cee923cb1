#pragma once
// Carries the process-wide settings into the level: when the level is created and at every
// resume from the pause menu. It sets the controller's look sensitivity, the chase effects and
// the full-bright lighting, and removes the enemy when the developer switch says so.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}

namespace game {

class GrimbySpawn;
class StateNameController;
class Trevant;

class GrimbySettingsLoader : public engine::Component {
public:
    engine::Ref<Trevant> trevant;
    engine::Ref<game::StateNameController> StateNameController;
    engine::Ref<GrimbySpawn> grimbySpawn;
    engine::Ref<engine::SceneObject> generalPostProcessingVolume;
    engine::Ref<engine::SceneObject> grimbyChaseEffectsVolume;
    engine::Ref<engine::SceneObject> fullbrightenabler;
    engine::Ref<engine::SceneObject> grimbyEnemy;

    void onCreate() override;

    // The flags into the settings controller.
    void CheckGameSettings();
    // The settings controller's values into the scene.
    void CheckOtherGameSettings();

    static void describe(engine::TypeInfo<GrimbySettingsLoader>& t);
};

}  // namespace game
