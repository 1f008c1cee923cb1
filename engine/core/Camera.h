#pragma once
// A camera: the view the game is seen through. The main camera is the first enabled camera
// marked `isMain` on an active object, in scene order.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;  // metres
    float farClip = 100;     // metres
    bool isMain = true;

    static void describe(TypeInfo<Camera>& t);
    static Camera* main(Engine& engine);
};

}  // namespace engine
