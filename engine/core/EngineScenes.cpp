// Scene loads by build index: the new file is read whole before the old scene goes, so a
// bad file leaves the running scene as it was.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/SceneLoader.h"

namespace engine {

Component& Engine::stageComponent(SceneObject& object, const TypeDescriptor& type) {
    auto c = type.create();
    Component& ref = *c;
    attach(object, std::move(c), type);
    return ref;
}

void Engine::adopt(StagedScene& staged) {
    for (auto& o : staged.objects) objects_.push_back(std::move(o));
    staged.objects.clear();
    for (SceneObject* r : staged.roots) goLive(*r, nullptr);
    staged.roots.clear();
}

void Engine::requestSceneLoad(int buildIndex) { requestedScene_ = buildIndex; }

bool Engine::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    std::string path = joinPath(config_.contentDir, buildList_[size_t(buildIndex)]);
    SceneLoader loader(*this);
    StagedScene staged;
    try {
        staged = loader.readFile(path);
    } catch (const SceneError& e) {
        log_.error(std::string("scene refused: ") + e.what());
        return false;
    }
    unloadScene();
    loadingScene_ = buildIndex;
    loader.goLive(staged);
    loadingScene_ = -1;
    currentScene_ = buildIndex;
    for (auto& s : systems_) s->sceneLoaded();
    return true;
}

void Engine::unloadScene() {
    for (auto& s : systems_) s->sceneUnloading();
    std::vector<SceneObject*> leaving;
    for (SceneObject* r : roots_)
        if (!r->survive_) leaving.push_back(r);
    for (SceneObject* r : leaving) destroy(*r);
    destroyQueued();  // now: the new scene must not meet the old one
    // Survivors now belong to no scene.
    for (SceneObject* r : roots_) r->sceneIndex_ = -1;
}

}  // namespace engine
