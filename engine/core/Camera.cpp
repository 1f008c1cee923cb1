/*
 * Names the camera's four fields for the type registry and finds the main camera by testing active
 * objects' cameras in scene order.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"

namespace engine {

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
     .field("nearClip", &Camera::nearClip)
     .field("farClip", &Camera::farClip)
     .field("isMain", &Camera::isMain);
}

Camera* Camera::main(Engine& engine) {
    for (Camera* c : engine.findAll<Camera>())
        if (c->isMain && c->enabled()) return c;
    return nullptr;
}

}  // namespace engine
