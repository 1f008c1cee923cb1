#pragma once
// Turns the enemy's picture toward the camera after every frame, once the camera has its final
// pose: the yaw is taken from the camera (static mode) or from the direction to it, and the
// result is always pitched 90° about x with no roll.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Camera;
}

namespace game {

class GrimbyBillboarding : public engine::Component {
public:
    engine::Ref<engine::Camera> theCam;  // the main camera, found on the first frame
    bool useStaticBillboard = false;

    void onFirstFrame() override;
    void onAfterFrame() override;

    static void describe(engine::TypeInfo<GrimbyBillboarding>& t);
};

}  // namespace game
