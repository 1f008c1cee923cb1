#pragma once
// The start-up scene's timer: the game level follows after 2 s of game clock.
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"

namespace game {

class Splash : public engine::Component {
public:
    static constexpr double kShowSeconds = 2;  // game clock
    static constexpr int kLevelBuildIndex = 1;

    void onFirstFrame() override;
    engine::Sequence NextScene();

    static void describe(engine::TypeInfo<Splash>&) {}
};

}  // namespace game
