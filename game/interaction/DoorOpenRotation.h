#pragma once
// The exit door's opening: its hinge animation, played once from the start.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Animator;
}

namespace game {

class DoorOpenRotation : public engine::Component {
public:
    engine::Ref<engine::Animator> doorAnim;
    std::string doorHingeAnimation = "DoorHingeAnimation";

    void doorRotate();

    static void describe(engine::TypeInfo<DoorOpenRotation>& t);
};

}  // namespace game
