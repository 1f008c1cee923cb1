// The one place that knows every module: one line per module's registration.
#include "app/Registration.h"

#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/net/NetSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "kits/controls/ControlsTypes.h"
#include "kits/menu/MenuTypes.h"
#include "sdk/SdkTypes.h"
#include "sdk/LanguageWidgetTypes.h"
#include "sdk/SDKPlatformManager.h"
#include "localisation/LocTypes.h"

namespace app {

void registerAllTypes(engine::TypeRegistry& types) {
    engine::registerCoreTypes(types);
    engine::registerPhysicsTypes(types);
    engine::registerNavTypes(types);
    engine::registerRenderTypes(types);
    engine::registerUiTypes(types); engine::registerAnimTypes(types); engine::registerAudioTypes(types);
    kits::registerControlsTypes(types);
    kits::registerMenuTypes(types);
    game::registerGameTypes(types);
    sdk::registerSdkTypes(types);
    sdk::registerSdkPlatformTypes(types); loc::registerLocTypes(types);
    sdk::registerSdkLanguageTypes(types);
}

void addAllSystems(engine::Engine& engine) {
    engine::addPhysicsSystem(engine);
    // Navigation meshes ship baked with the content; one the content has none for (a level
    // changed since) is baked once and kept beside the save file for the next process.
    const std::string& data = engine.config().dataDir;
    const std::string& content = engine.config().contentDir;
    engine::addNavSystem(engine, data.empty() ? std::string() : data + "/navcache",
                         content.empty() ? std::string() : engine::joinPath(content, "navmesh"));
    engine::addUiSystems(engine); engine::addAnimSystems(engine); engine::addAudioSystems(engine);
    engine.addSystem<engine::NetSystem>(engine);
}

}  // namespace app
