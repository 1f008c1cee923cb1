#pragma once
// The player's body and view: turns the view from the touch-pad, moves the rigid body from the
// joystick each physics step (slopes, walls, small steps, jump, crouch, sprint with stamina and
// the sprint widening of the view), bobs the head, springs it on landings and plays footsteps.
//
// Outside code writes only `controllerPauseState` and `mouseSensitivity`.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/ui/Resources.h"

namespace engine {
class AudioSource;
class Camera;
class CapsuleCollider;
class Collider;
class Image;
class PhysicsSystem;
class RigidBody;
class SceneObject;
struct Collision;
}  // namespace engine

namespace kits {
class FloatingJoystick;
class TouchPad;
}  // namespace kits

namespace game {

enum class InvertMouseInput : int { None = 0, X = 1, Y = 2, Both = 3 };
enum class CameraInputMethod : int { Traditional = 0, TraditionalWithConstraints = 1, Retro = 2 };
enum class FSMode : int { Static = 0, Dynamic = 1 };
enum class matMode : int { physicMaterial = 0, Material = 1 };

struct CrouchModifiers {
    bool useCrouch = true;
    bool toggleCrouch = false;
    std::string crouchKey = "LeftControl";
    float crouchWalkSpeedMultiplier = 0.5f;
    float crouchJumpPowerMultiplier = 0;
    bool crouchOverride = false;
    float colliderHeight = 0;  // the capsule's height on creation

    static void describe(engine::TypeInfo<CrouchModifiers>& t);
};

struct AdvancedSettings {
    float gravityMultiplier = 1;
    std::shared_ptr<engine::PhysicsMaterial> zeroFrictionMaterial;
    std::shared_ptr<engine::PhysicsMaterial> highFrictionMaterial;
    float maxSlopeAngle = 55;  // 0 or less: no slope and contact handling at all
    bool isTouchingWalkable = false;
    bool isTouchingUpright = false;
    bool isTouchingFlat = false;
    float maxWallShear = 89;
    float maxStepHeight = 0.2f;  // 0 or less: no step-up
    bool stairMiniHop = false;
    engine::Vec3 curntGroundNormal{0, 1, 0};
    float lastKnownSlopeAngle = 0;
    float FOVKickAmount = 2.5f;  // 0 or less: no sprint widening
    float changeTime = 0.75f;
    float fovRef = 0;

    static void describe(engine::TypeInfo<AdvancedSettings>& t);
};

// Surface-dependent sounds. Render materials are compared by name: the engine draws nothing
// yet, so a ground object states its render material through a RenderMaterial component.
struct DynamicFootStep {
    matMode materialMode = matMode::physicMaterial;
    std::vector<std::shared_ptr<engine::PhysicsMaterial>> woodPhysMat, metalAndGlassPhysMat, grassPhysMat,
        dirtAndGravelPhysMat, rockAndConcretePhysMat, mudPhysMat, customPhysMat;
    std::vector<std::string> woodMat, metalAndGlassMat, grassMat, dirtAndGravelMat, rockAndConcreteMat, mudMat,
        customMat;
    std::vector<engine::AudioClipPtr> currentClipSet;
    std::vector<engine::AudioClipPtr> woodClipSet, metalAndGlassClipSet, grassClipSet, dirtAndGravelClipSet,
        rockAndConcreteClipSet, mudClipSet, customClipSet;

    static void describe(engine::TypeInfo<DynamicFootStep>& t);
};

// The render material of a ground object, by name, for the `Material` footstep mode.
class RenderMaterial : public engine::Component {
public:
    std::string materialName;
    static void describe(engine::TypeInfo<RenderMaterial>& t);
};

class Trevant : public engine::Component {
public:
    engine::Ref<kits::FloatingJoystick> joyStick;
    engine::Ref<kits::TouchPad> touchPad;
    bool controllerPauseState = false;
    bool enableCameraMovement = true;
    InvertMouseInput mouseInputInversion = InvertMouseInput::None;
    CameraInputMethod cameraInputMethod = CameraInputMethod::Traditional;
    float verticalRotationRange = 170;
    float mouseSensitivity = 0;
    float fOVToMouseSensitivity = 1;
    float cameraSmoothing = 5;
    engine::Ref<engine::Camera> playerCamera;
    bool enableCameraShake = false;
    engine::Vec3 cameraStartingPosition{0};
    float baseCamFOV = 0;
    bool autoCrosshair = false;
    bool drawStaminaMeter = true;
    float smoothRef = 0;
    engine::Ref<engine::Image> StaminaMeter;
    engine::Ref<engine::Image> StaminaMeterBG;
    engine::SpritePtr Crosshair;
    engine::Vec3 targetAngles{0};
    engine::Vec3 followAngles{0};
    engine::Vec3 followVelocity{0};
    engine::Vec3 originalRotation{0};
    bool playerCanMove = true;
    bool walkByDefault = true;
    float walkSpeed = 4;
    std::string sprintKey = "LeftShift";
    float sprintSpeed = 8;
    float jumpPower = 5;
    bool canJump = true;
    bool canHoldJump = false;
    bool jumpInput = false;
    bool didJump = false;
    bool useStamina = true;
    float staminaDepletionSpeed = 5;
    float staminaLevel = 50;
    float speed = 0;
    float staminaInternal = 0;
    float walkSpeedInternal = 0;
    float sprintSpeedInternal = 0;
    float jumpPowerInternal = 0;
    CrouchModifiers _crouchModifiers;
    AdvancedSettings advanced;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Vec2 inputXY{0};
    bool isCrouching = false;
    float yVelocity = 0;
    bool isSprinting = false;
    engine::Ref<engine::RigidBody> fps_Rigidbody;

    // Head motion and footsteps.
    bool useHeadbob = true;
    engine::Ref<engine::SceneObject> head;
    bool snapHeadjointToCapsul = true;
    float headbobFrequency = 1.5f;
    float headbobSwayAngle = 5;
    float headbobHeight = 3;
    float headbobSideMovement = 5;
    float jumpLandIntensity = 3;
    engine::Vec3 originalLocalPosition{0};
    float nextStepTime = 0.5f;
    float headbobCycle = 0;
    float headbobFade = 0;
    float springPosition = 0;
    float springVelocity = 0;
    float springElastic = 1.1f;
    float springDampen = 0.8f;
    float springVelocityThreshold = 0.05f;
    float springPositionThreshold = 0.05f;
    engine::Vec3 previousPosition{0};
    engine::Vec3 previousVelocity{0};
    engine::Vec3 miscRefVel{0};
    bool previousGrounded = false;
    engine::Ref<engine::AudioSource> audioSource;
    bool enableAudioSFX = true;
    float Volume = 5;
    engine::AudioClipPtr jumpSound;
    engine::AudioClipPtr landSound;
    std::vector<engine::AudioClipPtr> footStepSounds;
    FSMode fsmode = FSMode::Static;
    DynamicFootStep dynamicFootstep;

    // A ground contact was reported since the last physics step.
    bool IsGrounded = true;

    // The on-screen sprint button: true holds it like the sprint key until false.
    void SprintBtn(bool b);
    bool sprintButtonHeld() const { return sprintButton_; }
    // Waits 5 s, then ends sprinting (the caller starts the sequence).
    engine::Sequence SprintOff();
    void RotateCamera(engine::Vec2 Rotation, bool Snap);
    void ControllerPause();
    // Shakes the camera about its start position for Duration seconds (the caller starts it).
    engine::Sequence CameraShake(float Duration, float Magnitude);
    // The slope factor of the ground under the body: 1 flat, 0 too steep to walk.
    float SlopeCheck();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onCollisionBegin(const engine::Collision& c) override;
    void onCollisionPersist(const engine::Collision& c) override;
    void onCollisionEnd(const engine::Collision& c) override;

    static void describe(engine::TypeInfo<Trevant>& t);

private:
    void contact(const engine::Collision& c, bool begins);
    void sprintAndStamina(float dt);
    void stepUp(engine::Vec3 move);
    void headMotionAndFootsteps(float dt);
    void playFootstepSound(int event);  // 0 step, 1 landing, 2 take-off
    bool chooseSurface();  // false: no ground below
    engine::PhysicsSystem* physics() const;

    bool sprintButton_ = false;
    const std::vector<engine::AudioClipPtr>* currentSource_ = nullptr;  // what currentClipSet copies
};

}  // namespace game
