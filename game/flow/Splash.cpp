/*
 * One timed sequence, started on the first frame, waits and then requests the level scene.
 */
#include "game/flow/Splash.h"

#include "engine/core/Engine.h"

namespace game {

void Splash::onFirstFrame() { engine().startSequence(*this, NextScene()); }

engine::Sequence Splash::NextScene() {
    co_await engine::waitSeconds(kShowSeconds);
    engine().requestSceneLoad(kLevelBuildIndex);
}

}  // namespace game
