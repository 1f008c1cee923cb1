#pragma once
// Bobs the camera of a character-controller body while it walks on the ground, eases it back to
// rest, and keeps it aimed 15 metres ahead at eye height.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class CharacterController;
class SceneObject;
}  // namespace engine

namespace game {

class HeadBobController : public engine::Component {
public:
    bool _enable = true;
    float _amplitude = 0.015f;  // metres (local), the vertical bob; the sideways one is twice it
    float _frequency = 10;      // radians per second of game clock, the vertical bob; the sideways one is half
    engine::Ref<engine::SceneObject> _camera;
    float _toggleSpeed = 3;     // metres per second: slower horizontally, no bob
    engine::Vec3 _startPos{0};  // metres, the camera's rest position in its parent's space
    engine::Ref<engine::CharacterController> _charController;

    void onCreate() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<HeadBobController>& t);

private:
    void CheckMotion();
    engine::Vec3 FootStepMotion() const;
    void PlayMotion(engine::Vec3 motion);
    void ResetPosition();
    void FocusTarget();
};

}  // namespace game
