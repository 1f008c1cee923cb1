#pragma once
// Loads the saved win counters into its scene's settings controller as soon as it is created.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "game/progress/StateNameController.h"

namespace game {

class GameInit : public engine::Component {
public:
    engine::Ref<game::StateNameController> StateNameController;

    void onCreate() override;

    static void describe(engine::TypeInfo<GameInit>& t);
};

}  // namespace game
