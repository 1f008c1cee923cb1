#pragma once
// Holds a reference to a settings controller for scene wiring; it does nothing itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "game/progress/StateNameController.h"

namespace game {

class SerializedStateNameController : public engine::Component {
public:
    engine::Ref<game::StateNameController> StateNameController;

    static void describe(engine::TypeInfo<SerializedStateNameController>& t) {
        t.field("StateNameController", &SerializedStateNameController::StateNameController);
    }
};

}  // namespace game
