#pragma once
// Moves its object at a constant velocity, directly, without physics.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace game {

class Movement : public engine::Component {
public:
    engine::Vec3 movementVector{0};  // metres per second, world space

    void onFrame() override;
    static void describe(engine::TypeInfo<Movement>& t);
};

}  // namespace game
