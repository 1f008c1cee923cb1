/*
 * Runs after the frame's other updates, and looks the camera up again whenever the reference is
 * empty.
 */
#include "game/enemy/GrimbyBillboarding.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace game {

void GrimbyBillboarding::onFirstFrame() { theCam = engine::Camera::main(engine()); }

void GrimbyBillboarding::onAfterFrame() {
    if (!theCam) theCam = engine::Camera::main(engine());
    const engine::Transform& cam = theCam->object().transform();
    engine::Transform& t = object().transform();
    if (useStaticBillboard) t.setRotation(cam.rotation());
    else t.lookAt(cam.position(), engine::kUp);
    // Both modes serve only to obtain a yaw; the rest of that rotation is overwritten. A yaw of 30
    // ends as (90, 210, 0).
    const float yaw = t.eulerAngles().y;
    t.setEulerAngles({90, yaw + 180, 0});
}

void GrimbyBillboarding::describe(engine::TypeInfo<GrimbyBillboarding>& t) {
    t.field("theCam", &GrimbyBillboarding::theCam).field("useStaticBillboard", &GrimbyBillboarding::useStaticBillboard);
}

}  // namespace game
