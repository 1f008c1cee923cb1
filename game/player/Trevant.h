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
// What a footstep sound marks: a stride on the ground, touching down, leaving the ground.
enum class FootstepEvent { Step, Landing, TakeOff };

struct CrouchModifiers {
    bool useCrouch = true;
    bool toggleCrouch = false;
    std::string crouchKey = "LeftControl";
    float crouchWalkSpeedMultiplier = 0.5f;  // × walkSpeed while crouching
    float crouchJumpPowerMultiplier = 0;     // × jumpPower while crouching (0: no jump)
    bool crouchOverride = false;
    float colliderHeight = 0;  // metres, the capsule's height on creation

    static void describe(engine::TypeInfo<CrouchModifiers>& t);
};

struct AdvancedSettings {
    float gravityMultiplier = 1;  // × world gravity; the extra (multiplier − 1) is added as a force
    std::shared_ptr<engine::PhysicsMaterial> zeroFrictionMaterial;
    std::shared_ptr<engine::PhysicsMaterial> highFrictionMaterial;
    float maxSlopeAngle = 55;  // degrees from up still walkable; 0 or less: no slope and contact handling at all
    bool isTouchingWalkable = false;
    bool isTouchingUpright = false;
    bool isTouchingFlat = false;
    float maxWallShear = 89;   // degrees from up; walls steeper than this no longer slow the body
    float maxStepHeight = 0.2f;  // metres; 0 or less: no step-up
    bool stairMiniHop = false;
    engine::Vec3 curntGroundNormal{0, 1, 0};  // unit vector, world space
    float lastKnownSlopeAngle = 0;  // degrees from up, following the ground by at most 5 a call
    float FOVKickAmount = 2.5f;  // degrees, half the sprint widening of the view; 0 or less: none
    float changeTime = 0.75f;    // seconds, smooth time of the widening (half of it on the way back)
    float fovRef = 0;            // degrees per second, kept by the widening's smoothing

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
    float verticalRotationRange = 170;  // degrees, the whole pitch range (half up, half down)
    float mouseSensitivity = 0;         // degrees of turn per touch-pad unit (a pixel at the pad's sensitivity 1)
    float fOVToMouseSensitivity = 1;    // sensitivity per degree of view widening, ÷6 in the code
    float cameraSmoothing = 5;          // hundredths of a second: the look's smooth time is this ÷ 100
    engine::Ref<engine::Camera> playerCamera;
    bool enableCameraShake = false;
    engine::Vec3 cameraStartingPosition{0};  // metres, the camera's local position at start
    float baseCamFOV = 0;               // degrees, the camera's vertical field of view at start
    bool autoCrosshair = false;
    bool drawStaminaMeter = true;
    float smoothRef = 0;                // per second, kept by the stamina bar's scale smoothing
    engine::Ref<engine::Image> StaminaMeter;
    engine::Ref<engine::Image> StaminaMeterBG;
    engine::SpritePtr Crosshair;
    engine::Vec3 targetAngles{0};       // degrees: x pitch, y yaw
    engine::Vec3 followAngles{0};       // degrees, the smoothed look actually applied
    engine::Vec3 followVelocity{0};     // degrees per second, kept by the look smoothing
    engine::Vec3 originalRotation{0};   // degrees, the body's local Euler angles on creation
    bool playerCanMove = true;
    bool walkByDefault = true;
    float walkSpeed = 4;                // metres per second
    std::string sprintKey = "LeftShift";
    float sprintSpeed = 8;              // metres per second
    float jumpPower = 5;                // metres per second of upward speed a jump adds
    bool canJump = true;
    bool canHoldJump = false;
    bool jumpInput = false;
    bool didJump = false;
    bool useStamina = true;
    float staminaDepletionSpeed = 5;    // stamina points regained per second; sprinting drains twice this
    float staminaLevel = 50;            // stamina points when full
    float speed = 0;                    // metres per second forward, chosen this step
    float staminaInternal = 0;          // stamina points, 0 … staminaLevel
    float walkSpeedInternal = 0;        // metres per second, crouch applied
    float sprintSpeedInternal = 0;      // metres per second
    float jumpPowerInternal = 0;        // metres per second, crouch applied
    CrouchModifiers _crouchModifiers;
    AdvancedSettings advanced;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Vec2 inputXY{0};            // joystick: x strafe, y forward, length at most 1
    bool isCrouching = false;
    float yVelocity = 0;                // metres per second upward, chosen this step
    bool isSprinting = false;
    engine::Ref<engine::RigidBody> fps_Rigidbody;

    // Head motion and footsteps.
    bool useHeadbob = true;
    engine::Ref<engine::SceneObject> head;
    bool snapHeadjointToCapsul = true;
    float headbobFrequency = 1.5f;      // metres walked per bob cycle when slow; the cycle lengthens by 1 + 0.2 × this × speed
    float headbobSwayAngle = 5;         // tenths of a degree: the head rolls up to this ÷ 10 degrees
    float headbobHeight = 3;            // tenths of a metre, ÷10 in the code; the bob peaks at a quarter of it
    float headbobSideMovement = 5;      // tenths of a metre: the head sways up to this ÷ 10 metres sideways
    float jumpLandIntensity = 3;        // factor: the landing dip is spring × this ÷ 10 metres, the tilt spring × this × 5.5 degrees
    engine::Vec3 originalLocalPosition{0};  // metres, the head's local rest position
    float nextStepTime = 0.5f;          // bob cycles: the next footstep sounds once headbobCycle passes it
    float headbobCycle = 0;             // bob cycles walked; a footstep every half cycle
    float headbobFade = 0;              // 0 … 1, the bob's strength
    float springPosition = 0;           // metres, the landing spring's displacement, −0.3 … 0.3
    float springVelocity = 0;           // metres per second
    float springElastic = 1.1f;         // metres per second of pull back per metre of displacement, each step
    float springDampen = 0.8f;          // fraction of the spring's velocity kept each physics step
    float springVelocityThreshold = 0.05f;  // metres per second: slower, and near enough, the spring rests
    float springPositionThreshold = 0.05f;  // metres
    engine::Vec3 previousPosition{0};   // metres, world: the body at the previous step
    engine::Vec3 previousVelocity{0};   // metres per second, measured at the previous step
    engine::Vec3 miscRefVel{0};         // metres per second, kept by the head's smoothing
    bool previousGrounded = false;
    engine::Ref<engine::AudioSource> audioSource;
    bool enableAudioSFX = true;
    float Volume = 5;                   // tenths of full volume: every sound plays at this ÷ 10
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
    void playFootstepSound(FootstepEvent event);
    bool chooseSurface();  // false: no ground below
    engine::PhysicsSystem* physics() const;

    bool sprintButton_ = false;
    const std::vector<engine::AudioClipPtr>* currentSource_ = nullptr;  // what currentClipSet copies
};

}  // namespace game
