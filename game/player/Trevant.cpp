/*
 * Drives a first-person player body: look and button input are read each frame, movement is
 * applied each physics step, and head motion and footstep sounds are derived from the result.
 * Frame code only leaves requests and angles in members; the physics step turns them into
 * velocity, so the two sides meet in jumpInput, isCrouching and the body's yaw. Collision
 * callbacks arrive between physics steps and fill IsGrounded and the isTouching flags, which the
 * next step reads and then clears at its end. The creation and first-frame hooks must have run
 * before the physics step, because it uses the body, capsule, materials, head and audio source
 * they set up.
 */
#include "game/player/Trevant.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kTwoPi = 2 * engine::kPi;

// Value of the slope curve at `angle`: flat points joined by eased segments (zero tangents).
float slopeCurve(float angle, float maxSlopeAngle, float maxWallShear) {
    // With maxSlopeAngle 45 the curve falls from 1 at 0 degrees to 0 at 60. It stays 0 up to
    // maxWallShear and returns to 1 within the next 0.1 degree.
    std::array<Vec2, 6> keys{Vec2{-90, 1}, Vec2{0, 1}, Vec2{maxSlopeAngle + 15, 0}, Vec2{maxWallShear, 0},
                             Vec2{maxWallShear + 0.1f, 1}, Vec2{90, 1}};
    // The settings can place maxSlopeAngle + 15 beyond maxWallShear, and the segment search below
    // needs ascending x. The stable sort keeps keys with equal x in their written order.
    std::stable_sort(keys.begin(), keys.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    // Written as a negated comparison so that a NaN angle also ends here and yields 1.
    if (!(angle > keys.front().x)) return keys.front().y;
    if (angle >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec2 a = keys[i - 1], b = keys[i];
        if (angle > b.x) continue;
        if (b.x - a.x <= 0) return b.y;
        float s = (angle - a.x) / (b.x - a.x);
        // Smoothstep easing: with keys at 0 and 60, an angle of 30 gives s = 0.5, an eased weight
        // of 0.75 - 0.25 = 0.5, and so a value of 0.5.
        return a.y + (b.y - a.y) * (3 * s * s - 2 * s * s * s);
    }
    return keys.back().y;
}

// Returns a pointer into the caller's list, valid only while that list is unchanged, or null when
// the list is empty. The chosen entry may itself be a null clip, so callers test both levels. The
// index relies on the upper bound of the range never being drawn.
const engine::AudioClipPtr* randomEntry(engine::Engine& e, const std::vector<engine::AudioClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    return &clips[size_t(e.random().range(0, int(clips.size())))];
}

}  // namespace

// ---- descriptions ----

void CrouchModifiers::describe(engine::TypeInfo<CrouchModifiers>& t) {
    // The crouch settings are inputs except colliderHeight, which Trevant::onCreate overwrites
    // with the capsule's own height as the standing height to return to.
    t.field("useCrouch", &CrouchModifiers::useCrouch)
        .field("toggleCrouch", &CrouchModifiers::toggleCrouch)
        .field("crouchKey", &CrouchModifiers::crouchKey)
        .field("crouchWalkSpeedMultiplier", &CrouchModifiers::crouchWalkSpeedMultiplier)
        .field("crouchJumpPowerMultiplier", &CrouchModifiers::crouchJumpPowerMultiplier)
        .field("crouchOverride", &CrouchModifiers::crouchOverride)
        .field("colliderHeight", &CrouchModifiers::colliderHeight);
}

// Mixes tuning values with working state. The two friction materials are replaced in
// Trevant::onFirstFrame, and the isTouching flags, ground normal and slope angle are rewritten by
// the contact callbacks and the physics step, so values given to them beforehand do not last.
void AdvancedSettings::describe(engine::TypeInfo<AdvancedSettings>& t) {
    t.field("gravityMultiplier", &AdvancedSettings::gravityMultiplier)
        .field("zeroFrictionMaterial", &AdvancedSettings::zeroFrictionMaterial)
        .field("highFrictionMaterial", &AdvancedSettings::highFrictionMaterial)
        .field("maxSlopeAngle", &AdvancedSettings::maxSlopeAngle)
        .field("isTouchingWalkable", &AdvancedSettings::isTouchingWalkable)
        .field("isTouchingUpright", &AdvancedSettings::isTouchingUpright)
        .field("isTouchingFlat", &AdvancedSettings::isTouchingFlat)
        .field("maxWallShear", &AdvancedSettings::maxWallShear)
        .field("maxStepHeight", &AdvancedSettings::maxStepHeight)
        .field("stairMiniHop", &AdvancedSettings::stairMiniHop)
        .field("curntGroundNormal", &AdvancedSettings::curntGroundNormal)
        .field("lastKnownSlopeAngle", &AdvancedSettings::lastKnownSlopeAngle)
        .field("FOVKickAmount", &AdvancedSettings::FOVKickAmount)
        .field("changeTime", &AdvancedSettings::changeTime)
        .field("fovRef", &AdvancedSettings::fovRef);
}

// Each surface has a physics material list, a render material list and a clip list; materialMode
// decides which of the two material lists is consulted. currentClipSet is a result, written by
// Trevant::chooseSurface and then drawn from by playFootstepSound.
void DynamicFootStep::describe(engine::TypeInfo<DynamicFootStep>& t) {
    using D = DynamicFootStep;
    t.field("materialMode", &D::materialMode)
        .field("woodPhysMat", &D::woodPhysMat)
        .field("metalAndGlassPhysMat", &D::metalAndGlassPhysMat)
        .field("grassPhysMat", &D::grassPhysMat)
        .field("dirtAndGravelPhysMat", &D::dirtAndGravelPhysMat)
        .field("rockAndConcretePhysMat", &D::rockAndConcretePhysMat)
        .field("mudPhysMat", &D::mudPhysMat)
        .field("customPhysMat", &D::customPhysMat)
        .field("woodMat", &D::woodMat)
        .field("metalAndGlassMat", &D::metalAndGlassMat)
        .field("grassMat", &D::grassMat)
        .field("dirtAndGravelMat", &D::dirtAndGravelMat)
        .field("rockAndConcreteMat", &D::rockAndConcreteMat)
        .field("mudMat", &D::mudMat)
        .field("customMat", &D::customMat)
        .field("currentClipSet", &D::currentClipSet)
        .field("woodClipSet", &D::woodClipSet)
        .field("metalAndGlassClipSet", &D::metalAndGlassClipSet)
        .field("grassClipSet", &D::grassClipSet)
        .field("dirtAndGravelClipSet", &D::dirtAndGravelClipSet)
        .field("rockAndConcreteClipSet", &D::rockAndConcreteClipSet)
        .field("mudClipSet", &D::mudClipSet)
        .field("customClipSet", &D::customClipSet);
}

void RenderMaterial::describe(engine::TypeInfo<RenderMaterial>& t) {
    // This name is compared for exact, case-sensitive equality with the entries of the render
    // material lists, so both spellings have to agree.
    t.field("materialName", &RenderMaterial::materialName);
}

// Exposes settings and running state alike under string names, which do not follow when a member
// is renamed in code. sprintButton_ and currentSource_ are internal bookkeeping and are left out.
// Of the operations, just SprintBtn and ControllerPause can be reached by name.
void Trevant::describe(engine::TypeInfo<Trevant>& t) {
    t.field("joyStick", &Trevant::joyStick)
        .field("touchPad", &Trevant::touchPad)
        .field("controllerPauseState", &Trevant::controllerPauseState)
        .field("enableCameraMovement", &Trevant::enableCameraMovement)
        .field("mouseInputInversion", &Trevant::mouseInputInversion)
        .field("cameraInputMethod", &Trevant::cameraInputMethod)
        .field("verticalRotationRange", &Trevant::verticalRotationRange)
        .field("mouseSensitivity", &Trevant::mouseSensitivity)
        .field("fOVToMouseSensitivity", &Trevant::fOVToMouseSensitivity)
        .field("cameraSmoothing", &Trevant::cameraSmoothing)
        .field("playerCamera", &Trevant::playerCamera)
        .field("enableCameraShake", &Trevant::enableCameraShake)
        .field("cameraStartingPosition", &Trevant::cameraStartingPosition)
        .field("baseCamFOV", &Trevant::baseCamFOV)
        .field("autoCrosshair", &Trevant::autoCrosshair)
        .field("drawStaminaMeter", &Trevant::drawStaminaMeter)
        .field("smoothRef", &Trevant::smoothRef)
        .field("StaminaMeter", &Trevant::StaminaMeter)
        .field("StaminaMeterBG", &Trevant::StaminaMeterBG)
        .field("Crosshair", &Trevant::Crosshair)
        .field("targetAngles", &Trevant::targetAngles)
        .field("followAngles", &Trevant::followAngles)
        .field("followVelocity", &Trevant::followVelocity)
        .field("originalRotation", &Trevant::originalRotation)
        .field("playerCanMove", &Trevant::playerCanMove)
        .field("walkByDefault", &Trevant::walkByDefault)
        .field("walkSpeed", &Trevant::walkSpeed)
        .field("sprintKey", &Trevant::sprintKey)
        .field("sprintSpeed", &Trevant::sprintSpeed)
        .field("jumpPower", &Trevant::jumpPower)
        .field("canJump", &Trevant::canJump)
        .field("canHoldJump", &Trevant::canHoldJump)
        .field("jumpInput", &Trevant::jumpInput)
        .field("didJump", &Trevant::didJump)
        .field("useStamina", &Trevant::useStamina)
        .field("staminaDepletionSpeed", &Trevant::staminaDepletionSpeed)
        .field("staminaLevel", &Trevant::staminaLevel)
        .field("speed", &Trevant::speed)
        .field("staminaInternal", &Trevant::staminaInternal)
        .field("walkSpeedInternal", &Trevant::walkSpeedInternal)
        .field("sprintSpeedInternal", &Trevant::sprintSpeedInternal)
        .field("jumpPowerInternal", &Trevant::jumpPowerInternal)
        .field("_crouchModifiers", &Trevant::_crouchModifiers)
        .field("advanced", &Trevant::advanced)
        .field("capsule", &Trevant::capsule)
        .field("inputXY", &Trevant::inputXY)
        .field("isCrouching", &Trevant::isCrouching)
        .field("yVelocity", &Trevant::yVelocity)
        .field("isSprinting", &Trevant::isSprinting)
        .field("fps_Rigidbody", &Trevant::fps_Rigidbody)
        .field("useHeadbob", &Trevant::useHeadbob)
        .field("head", &Trevant::head)
        .field("snapHeadjointToCapsul", &Trevant::snapHeadjointToCapsul)
        .field("headbobFrequency", &Trevant::headbobFrequency)
        .field("headbobSwayAngle", &Trevant::headbobSwayAngle)
        .field("headbobHeight", &Trevant::headbobHeight)
        .field("headbobSideMovement", &Trevant::headbobSideMovement)
        .field("jumpLandIntensity", &Trevant::jumpLandIntensity)
        .field("originalLocalPosition", &Trevant::originalLocalPosition)
        .field("nextStepTime", &Trevant::nextStepTime)
        .field("headbobCycle", &Trevant::headbobCycle)
        .field("headbobFade", &Trevant::headbobFade)
        .field("springPosition", &Trevant::springPosition)
        .field("springVelocity", &Trevant::springVelocity)
        .field("springElastic", &Trevant::springElastic)
        .field("springDampen", &Trevant::springDampen)
        .field("springVelocityThreshold", &Trevant::springVelocityThreshold)
        .field("springPositionThreshold", &Trevant::springPositionThreshold)
        .field("previousPosition", &Trevant::previousPosition)
        .field("previousVelocity", &Trevant::previousVelocity)
        .field("miscRefVel", &Trevant::miscRefVel)
        .field("previousGrounded", &Trevant::previousGrounded)
        .field("audioSource", &Trevant::audioSource)
        .field("enableAudioSFX", &Trevant::enableAudioSFX)
        .field("Volume", &Trevant::Volume)
        .field("jumpSound", &Trevant::jumpSound)
        .field("landSound", &Trevant::landSound)
        .field("footStepSounds", &Trevant::footStepSounds)
        .field("fsmode", &Trevant::fsmode)
        .field("dynamicFootstep", &Trevant::dynamicFootstep)
        .field("IsGrounded", &Trevant::IsGrounded)
        .method("SprintBtn", &Trevant::SprintBtn)
        .method("ControllerPause", &Trevant::ControllerPause);
}

// ---- operations ----

void Trevant::SprintBtn(bool b) {
    // Setting isSprinting takes effect at once, but sprintAndStamina recomputes it every physics
    // step. sprintButton_ is what keeps the request alive until the button reports false.
    isSprinting = b;
    sprintButton_ = b;
}

// Clears isSprinting after five seconds without touching sprintButton_, so a key or button that is
// still held makes the next physics step decide again.
engine::Sequence Trevant::SprintOff() {
    co_await engine::waitSeconds(5);
    isSprinting = false;
}

// Rotation.x is pitch and Rotation.y is yaw, both in degrees relative to originalRotation. Without
// Snap the view glides there through the smoothing in onFrame; with it the smoothed angles jump
// too. The next look update still clamps the pitch, and forces it to 0 outside the Traditional
// input method.
void Trevant::RotateCamera(Vec2 Rotation, bool Snap) {
    targetAngles = Vec3(Rotation.x, Rotation.y, 0);
    if (Snap) followAngles = targetAngles;
}

// A toggle, so two calls cancel out. While paused, onFrame leaves the view alone and onPhysicsStep
// holds the velocity at zero, vertical part included.
void Trevant::ControllerPause() { controllerPauseState = !controllerPauseState; }

// Moves the camera's local position around cameraStartingPosition, which onFirstFrame records, so
// it must not be started earlier. Rotation is untouched, so looking around continues during a
// shake. A Duration of zero or less skips the loop and just puts the camera back.
engine::Sequence Trevant::CameraShake(float Duration, float Magnitude) {
    float elapsed = 0;
    while (elapsed < Duration) {
        engine::Transform& cam = playerCamera->object().transform();
        // Tested on every pass, so switching the option off in the middle of a shake ends it with
        // the camera at its starting position rather than at the last offset.
        if (!enableCameraShake) {
            cam.setLocalPosition(cameraStartingPosition);
            co_return;
        }
        float rx = float(engine().random().range(-1, 1));
        float ry = float(engine().random().range(-1, 1));
        Vec3 target(cameraStartingPosition.x + rx * Magnitude, cameraStartingPosition.y + ry * Magnitude,
                    cameraStartingPosition.z);
        // Targets are built from the starting position, not the current one, so offsets do not add
        // up. The cap limits one jump to twice the Magnitude.
        cam.setLocalPosition(engine::moveTowards(cam.localPosition(), target, 2 * Magnitude));
        co_await engine::waitRealSeconds(0.001);
        elapsed += engine().clock().deltaTime();
        co_await engine::waitFrame();
    }
    playerCamera->object().transform().setLocalPosition(cameraStartingPosition);
}

// Returns the speed factor for the current ground and, as a side effect, advances the remembered
// angle by at most 5 degrees. On a 30 degree slope it takes six calls from level to catch up. A
// physics step can call it twice, in the movement and slope correction stages, so adding or
// removing a call changes how fast the angle follows.
float Trevant::SlopeCheck() {
    advanced.lastKnownSlopeAngle = engine::moveTowards(
        advanced.lastKnownSlopeAngle, engine::angleBetween(advanced.curntGroundNormal, engine::kUp), 5);
    return slopeCurve(advanced.lastKnownSlopeAngle, advanced.maxSlopeAngle, advanced.maxWallShear);
}

engine::PhysicsSystem* Trevant::physics() const { return engine().findSystem<engine::PhysicsSystem>(); }

// ---- creation and first frame ----

void Trevant::onCreate() {
    originalRotation = object().transform().localEulerAngles();
    // The Internal copies are what the physics step uses. Crouching rescales some of them from the
    // configured values, which therefore stay intact for standing up again.
    walkSpeedInternal = walkSpeed;
    sprintSpeedInternal = sprintSpeed;
    jumpPowerInternal = jumpPower;
    capsule = object().getComponent<engine::CapsuleCollider>();
    isCrouching = false;
    IsGrounded = true;
    fps_Rigidbody = object().getComponent<engine::RigidBody>();
    fps_Rigidbody->interpolation = engine::Interpolation::Extrapolate;
    fps_Rigidbody->collisionDetection = engine::CollisionDetection::Continuous;
    // Must be read before any crouch changes the capsule, since both the crouched and the standing
    // height are computed from it.
    _crouchModifiers.colliderHeight = capsule->height;
}

void Trevant::onFirstFrame() {
    // The overlay exists only if one of its parts is wanted. sprintAndStamina dereferences both
    // meter images whenever drawStaminaMeter is on, so that option has to be set before this runs
    // for the images to be created here.
    if (autoCrosshair || drawStaminaMeter) {
        engine::Engine& e = engine();
        engine::SceneObject& overlay = e.createObject("AutoCrosshair");
        auto& canvas = overlay.addComponent<engine::Canvas>();
        canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
        canvas.pixelPerfect = true;
        overlay.addComponent<engine::CanvasScaler>().uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
        overlay.setParent(&playerCamera->object());
        overlay.transform().setLocalPosition(Vec3(0));
        if (autoCrosshair) {
            engine::SceneObject& cross = e.createObject("Crosshair", &overlay);
            cross.addComponent<engine::Image>().sprite = Crosshair;
            auto& rect = engine::RectTransform::ensure(cross);
            rect.sizeDelta = Vec2(25, 25);
            rect.anchoredPosition = Vec2(0);
        }
        if (drawStaminaMeter) {
            engine::SceneObject& bgObject = e.createObject("StaminaMeter", &overlay);
            engine::SceneObject& barObject = e.createObject("Meter", &bgObject);
            StaminaMeterBG = &bgObject.addComponent<engine::Image>();
            StaminaMeter = &barObject.addComponent<engine::Image>();
            auto& bgRect = engine::RectTransform::ensure(bgObject);
            bgRect.anchoredPosition = Vec2(0);
            bgRect.anchorMin = bgRect.anchorMax = Vec2(0.5f, 0);
            bgRect.anchoredPosition = Vec2(0, 15);
            bgRect.sizeDelta = Vec2(250, 6);
            engine::RectTransform::ensure(barObject).sizeDelta = Vec2(250, 6);
            // Both images start fully transparent; sprintAndStamina fades them in while stamina
            // drains and out again once it is full.
            StaminaMeterBG->color = Vec4(0);
            StaminaMeter->color = Vec4(0);
        }
    }
    cameraStartingPosition = playerCamera->object().transform().localPosition();
    baseCamFOV = playerCamera->fieldOfView;
    // A height of 2 gives a radius of 0.5. The radius is set once and kept while crouching: at the
    // crouched height of 1.33 the half height, 0.67, is still larger than the radius.
    capsule->radius = capsule->height * 0.25f;
    staminaInternal = staminaLevel;
    // Combining by minimum keeps the friction at zero whatever the ground's own value is. The
    // physics step switches the capsule between this material and the next one.
    advanced.zeroFrictionMaterial = std::make_shared<engine::PhysicsMaterial>(
        "Zero_Friction", 0.0f, 0.0f, 0.0f, engine::Combine::Minimum, engine::Combine::Minimum);
    advanced.highFrictionMaterial = std::make_shared<engine::PhysicsMaterial>(
        "Max_Friction", 1.0f, 1.0f, 0.0f, engine::Combine::Maximum, engine::Combine::Average);
    engine::Transform& h = head->transform();
    originalLocalPosition = h.localPosition();
    // Puts the resting head height at the top of the capsule: height 2 and head scale 1 give y =
    // 1. headMotionAndFootsteps repeats the formula with the current height, so the head sinks in
    // a crouch.
    if (snapHeadjointToCapsul) originalLocalPosition.y = capsule->height * 0.5f * h.localScale().y;
    // playFootstepSound uses audioSource without a null test, so one is added when the object has
    // none.
    if (!object().getComponent<engine::AudioSource>()) object().addComponent<engine::AudioSource>();
    // Head motion derives velocity from the change in position. Without this starting value the
    // first step would measure the distance from the field's old value as a burst of speed.
    previousPosition = fps_Rigidbody->position();
    audioSource = object().getComponent<engine::AudioSource>();
}

// ---- each frame: look, jump and crouch requests ----

void Trevant::onFrame() {
    engine::Engine& e = engine();
    engine::Input& in = e.input();
    if (enableCameraMovement && !controllerPauseState) {
        float fov = playerCamera->fieldOfView;
        bool invertX = mouseInputInversion == InvertMouseInput::X || mouseInputInversion == InvertMouseInput::Both;
        bool invertY = mouseInputInversion == InvertMouseInput::Y || mouseInputInversion == InvertMouseInput::Both;
        float dx = 0, dy = 0;
        if (cameraInputMethod == CameraInputMethod::Retro) {
            dx = in.axis("Horizontal") * joyStick->Horizontal() * (invertX ? -1.0f : 1.0f);
        } else {
            Vec2 pad = touchPad->value();
            dy = invertY ? -pad.y : pad.y;
            dx = invertX ? -pad.x : pad.x;
        }
        // Keeping both angles in one turn stops the smoothing from spinning the long way round.
        if (targetAngles.y > 180) {
            // Both angles shift together so the gap between them survives: a target of 185 with a
            // follower at 170 becomes -175 and -190, still 15 apart. One turn at most is removed
            // per frame, so a target of 800 needs two frames.
            targetAngles.y -= 360;
            followAngles.y -= 360;
        } else if (targetAngles.y < -180) {
            targetAngles.y += 360;
            followAngles.y += 360;
        }
        if (targetAngles.x > 180) {
            targetAngles.x -= 360;
            followAngles.x -= 360;
        } else if (targetAngles.x < -180) {
            targetAngles.x += 360;
            followAngles.x += 360;
        }
        // Ties sensitivity to the field of view. With a base of 60, a view widened to 66 and a
        // factor of 1, the term is -6 / -6 = 1, so sensitivity rises by 1; a view narrowed to 54
        // lowers it by 1.
        float sens = mouseSensitivity + (baseCamFOV - fov) * fOVToMouseSensitivity / -6.0f;
        targetAngles.y += dx * sens;
        targetAngles.x = cameraInputMethod == CameraInputMethod::Traditional ? targetAngles.x + dy * sens : 0.0f;
        // The range is the full span, centred on level: 170 allows 85 degrees up and 85 down.
        float half = verticalRotationRange * 0.5f;
        targetAngles.x = engine::clamp(targetAngles.x, -half, half);
        // followVelocity carries the smoothing state from frame to frame and must not be reset
        // here. A cameraSmoothing of 5 means a smoothing time of 0.05 seconds.
        followAngles = engine::smoothDamp(followAngles, targetAngles, followVelocity, cameraSmoothing / 100.0f,
                                          e.clock().deltaTime());
        // Pitch goes to the camera alone and yaw to the whole body. The body therefore stays
        // upright, and its forward and right axes in the physics step follow the view while
        // staying horizontal.
        playerCamera->object().transform().setLocalEulerAngles(Vec3(originalRotation.x - followAngles.x, 0, 0));
        object().transform().setLocalEulerAngles(Vec3(0, followAngles.y + originalRotation.y, 0));
    }

    // jumpInput is a stored request, because frames and physics steps do not run one to one. A
    // press sets it, and release or an actual jump clears it. Here one press gives one jump; in
    // the hold variant the flag is set again each frame, so the player keeps jumping while the key
    // is down.
    if (!canHoldJump) {
        if (in.wentDown("Jump") && canJump) jumpInput = true;
        else if (in.wentUp("Jump")) jumpInput = false;
    } else {
        if (canJump && in.held("Jump")) jumpInput = true;
        else if (in.wentUp("Jump")) jumpInput = false;
    }

    // In hold mode crouchOverride forces a crouch immediately. In toggle mode it is looked at only
    // when the key goes down, where it keeps the press from standing the player up.
    if (_crouchModifiers.useCrouch) {
        if (!_crouchModifiers.toggleCrouch) {
            isCrouching = _crouchModifiers.crouchOverride || in.held(_crouchModifiers.crouchKey);
        } else if (in.wentDown(_crouchModifiers.crouchKey)) {
            isCrouching = !isCrouching || _crouchModifiers.crouchOverride;
        }
    }
}

// ---- each physics step ----

void Trevant::sprintAndStamina(float dt) {
    // The on-screen sprint button counts as the key held, so a phone can sprint at all.
    bool held = engine().input().held(sprintKey) || sprintButton_;
    Vec3 v = fps_Rigidbody->velocity();
    // With stamina off, sprinting follows the key alone, even when standing still or crouched, and
    // the meter is not updated.
    if (!useStamina) {
        isSprinting = held;
        return;
    }
    bool moving = std::fabs(v.x) > 0.01f || std::fabs(v.z) > 0.01f;
    if (held && !isCrouching && staminaInternal > 0 && moving) {
        isSprinting = true;
        // Draining runs at twice the refill rate: a staminaDepletionSpeed of 5 costs 10 per second
        // while sprinting and restores 5 per second otherwise.
        staminaInternal -= 2 * staminaDepletionSpeed * dt;
        if (drawStaminaMeter) {
            StaminaMeterBG->color = engine::moveTowards(StaminaMeterBG->color, Vec4(0, 0, 0, 0.5f), 0.15f);
            StaminaMeter->color = engine::moveTowards(StaminaMeter->color, Vec4(1, 1, 1, 1), 0.15f);
        }
    } else {
        isSprinting = false;
        bool drainingHold = held && std::fabs(v.x) >= 0.01f && std::fabs(v.z) >= 0.01f && !isCrouching;
        if (!drainingHold && staminaInternal < staminaLevel) staminaInternal += staminaDepletionSpeed * dt;
    }
    if (drawStaminaMeter) {
        // The exact comparison works because the clamp at the end of this method stores precisely
        // staminaLevel once a refill overshoots. As the clamp comes later, fading out starts one
        // step after the meter fills.
        if (staminaInternal == staminaLevel) {
            StaminaMeterBG->color = engine::moveTowards(StaminaMeterBG->color, Vec4(0, 0, 0, 0), 0.15f);
            StaminaMeter->color = engine::moveTowards(StaminaMeter->color, Vec4(1, 1, 1, 0), 0.15f);
        }
        engine::Transform& bar = StaminaMeter->object().transform();
        float full = StaminaMeterBG->object().transform().localScale().x;
        // The bar's width is its share of the full scale: 50 of 100 aims at half. staminaLevel
        // must be above zero when the meter is drawn, since it is the divisor.
        float x = engine::smoothDamp(bar.localScale().x, (staminaInternal / staminaLevel) * full, smoothRef, dt, dt, 1);
        // The small lower limit keeps the bar's scale from reaching zero when stamina is empty.
        bar.setLocalScale(Vec3(engine::clamp(x, 0.001f, full), 1, 1));
    }
    staminaInternal = engine::clamp(staminaInternal, 0, staminaLevel);
}

// Finds a low obstacle with two forward rays: one just above the feet must hit, and one at
// maxStepHeight must not. The body is then lifted over the edge. It runs before the velocity is
// set, so the same step carries the player forward onto the stair.
void Trevant::stepUp(Vec3 move) {
    engine::PhysicsSystem* ps = physics();
    // A zero move has no direction to cast along, so standing still never lifts the body.
    if (!ps || glm::length(move) <= 0) return;
    Vec3 pos = fps_Rigidbody->position();
    // The rays start from the feet, taking the body position as the capsule's middle. With height
    // 2, scale 1 and maxStepHeight 0.3 they start 0.99 and 0.7 below it.
    float halfHeight = capsule->height * 0.5f * object().transform().localScale().y;
    auto low = ps->raycast(pos - Vec3(0, halfHeight - 0.01f, 0), move, capsule->radius + 0.15f,
                           engine::LayerMask::defaultRaycast(), engine::TriggerMode::Ignore);
    // Only a nearly vertical face counts as a stair. A ramp's normal is closer to up, and ramps
    // are left to the slope handling.
    if (!low || engine::angleBetween(low->normal, engine::kUp) <= 88) return;
    // Reaches 0.1 further than the low ray, so there has to be some free depth above the edge and
    // not just a gap at its front.
    auto high = ps->raycast(pos - Vec3(0, halfHeight - advanced.maxStepHeight, 0), move, capsule->radius + 0.25f,
                            engine::LayerMask::defaultRaycast(), engine::TriggerMode::Ignore);
    if (high) return;
    // Suppresses the landing tilt of the head for this lift; the next ground contact clears it.
    advanced.stairMiniHop = true;
    // The extra fifth gives clearance over the edge: a maxStepHeight of 0.3 lifts by 0.36.
    fps_Rigidbody->setPosition(pos + engine::kUp * (advanced.maxStepHeight * 1.2f));
}

// Runs numbered stages whose order matters. Contact flags come from the callbacks after the
// previous step, so everything that reads them has to precede stage 14, which clears them. Stage 8
// overwrites the whole velocity, so vertical changes must be gathered in yVelocity before it. With
// walkByDefault off, the sprint key works in reverse and slows the player to walking speed.
void Trevant::onPhysicsStep() {
    engine::Engine& e = engine();
    const float dt = e.clock().deltaTime();
    const bool slopes = advanced.maxSlopeAngle > 0;

    // 1. Sprint and stamina.
    sprintAndStamina(dt);

    // 2. Forward speed.
    if (walkByDefault) speed = (isCrouching || !isSprinting) ? walkSpeedInternal : sprintSpeedInternal;
    else speed = isSprinting ? walkSpeedInternal : sprintSpeedInternal;

    // 3. Movement from the input stored by the previous step.
    engine::Transform& body = object().transform();
    // Sprinting affects forward and backward motion only; sideways motion stays at walking speed.
    // With speed 8, walking speed 4 and input (0.6, 0.8), the parts are 6.4 forward and 2.4
    // sideways.
    Vec3 d = body.forward() * (inputXY.y * speed) + body.right() * (inputXY.x * walkSpeedInternal);
    Vec3 move;
    if (!slopes) {
        move = d;
    } else if (advanced.isTouchingUpright && advanced.isTouchingWalkable) {
        // Touching walkable ground and a steep face together: the player may walk, but vertical
        // movement is frozen so that the face cannot push the body upward. A jump in progress is
        // exempt, as the freeze would hold it down.
        move = d;
        if (!didJump) fps_Rigidbody->constraints = engine::kFreezeRotation | engine::kFreezePositionY;
    } else if (advanced.isTouchingUpright) {
        // Only a steep face is touched, so input is ignored and the player cannot climb it.
        // Vertical movement is released because stage 7 pushes the body down.
        fps_Rigidbody->constraints = engine::kFreezeRotation;
        move = Vec3(0);
    } else {
        // Covers level ground, walkable slopes and the air. The vertical freeze must be lifted
        // here, or one left by an earlier step would stay in force.
        fps_Rigidbody->constraints = engine::kFreezeRotation;
        // When rising, input is scaled by steepness. Otherwise it is cut to 0.8, so a walking
        // speed of 4 on level ground gives 3.2.
        move = fps_Rigidbody->velocity().y > 0.01f ? d * SlopeCheck() : d * 0.8f;
    }

    // 4. Step-up.
    if (advanced.maxStepHeight > 0) stepUp(move);

    // 5. Movement input for the next step.
    inputXY = joyStick->value();
    // Caps diagonals, turning (1, 1) into about (0.71, 0.71), while shorter inputs keep their
    // length so that a slightly pushed stick still walks slowly. It also avoids normalizing a zero
    // vector.
    if (glm::length(inputXY) > 1) inputXY = glm::normalize(inputXY);

    // 6. Jump.
    yVelocity = fps_Rigidbody->velocity().y;
    // didJump blocks a second jump until a contact has been registered. A crouch jump multiplier
    // of 0 makes jumpPowerInternal 0 and so disables jumping while crouched.
    if (IsGrounded && jumpInput && jumpPowerInternal > 0 && !didJump) {
        if (slopes) {
            if (advanced.isTouchingFlat || advanced.isTouchingWalkable) {
                jumpInput = false;
                didJump = true;
                // A body already moving up gets a third of the power, so running uphill does not
                // add up to a much higher jump. With power 6, a start at rest gives 6, and a start
                // at 2 gives 2 + 2 = 4.
                yVelocity += fps_Rigidbody->velocity().y < 0.01f ? jumpPowerInternal : jumpPowerInternal / 3;
                // The old contacts no longer apply. Left set, they would let stage 14 clear
                // didJump in this very step.
                advanced.isTouchingWalkable = advanced.isTouchingUpright = advanced.isTouchingFlat = false;
                // Stage 3 may have frozen vertical movement earlier in this step, which would stop
                // the jump from leaving the ground.
                fps_Rigidbody->constraints = engine::kFreezeRotation;
            }
        } else {
            jumpInput = false;
            didJump = true;
            yVelocity += jumpPowerInternal;
        }
    }

    // 7. Slope corrections.
    if (slopes) {
        // Holds the body to a walkable slope by damping vertical speed, so it does not fly off the
        // surface. At 20 degrees with a maximum of 45 the curve gives about 0.74, so the speed is
        // multiplied by about 0.19. The remembered angle moves only inside SlopeCheck, so this
        // begins after stage 3 has called it while rising.
        if (!didJump && advanced.lastKnownSlopeAngle > 5 && advanced.isTouchingWalkable)
            yVelocity *= SlopeCheck() * 0.25f;
        // On a steep face alone, the gravity figure is added directly as speed, without dt, so the
        // player slides down promptly instead of resting there.
        if (advanced.isTouchingUpright && !advanced.isTouchingWalkable && !didJump) {
            engine::PhysicsSystem* ps = physics();
            yVelocity += ps ? ps->gravity().y : -9.81f;
        }
    }

    // 8. Velocity.
    if (playerCanMove && !controllerPauseState) fps_Rigidbody->setVelocity(move + engine::kUp * yVelocity);
    else fps_Rigidbody->setVelocity(Vec3(0));

    // 9. Friction: standing still on the ground must not slide.
    capsule->material = (inputXY != Vec2(0) || !IsGrounded) ? advanced.zeroFrictionMaterial
                                                             : advanced.highFrictionMaterial;

    // 10. Extra gravity.
    if (advanced.gravityMultiplier != 1) {
        // The engine's own gravity stays in effect, so only the difference is added: a multiplier
        // of 1.5 contributes another half.
        engine::PhysicsSystem* ps = physics();
        Vec3 g = ps ? ps->gravity() : Vec3(0, -9.81f, 0);
        fps_Rigidbody->addForce(g * (advanced.gravityMultiplier - 1), engine::ForceMode::Force);
    }

    // 11. Sprint widening of the view.
    if (advanced.FOVKickAmount > 0) {
        engine::Camera& cam = *playerCamera;
        // The kick is counted twice: a base of 60 and an amount of 2 aim at 64.
        float kick = baseCamFOV + 2 * advanced.FOVKickAmount;
        Vec3 v = fps_Rigidbody->velocity();
        if (isSprinting && !isCrouching && cam.fieldOfView != kick - 0.01f) {
            // Sprinting nearly on the spot, for instance against a wall, leaves the view as it is.
            if (std::fabs(v.x) > 0.5f || std::fabs(v.z) > 0.5f)
                cam.fieldOfView = engine::smoothDamp(cam.fieldOfView, kick, advanced.fovRef, advanced.changeTime, dt);
        } else if (cam.fieldOfView != baseCamFOV) {
            // Returning uses half the change time, so the view narrows faster than it widened.
            // fovRef is shared by both directions and carries the smoothing speed across the
            // change.
            cam.fieldOfView =
                engine::smoothDamp(cam.fieldOfView, baseCamFOV, advanced.fovRef, advanced.changeTime * 0.5f, dt);
        }
    }

    // 12. Crouch.
    if (_crouchModifiers.useCrouch) {
        if (isCrouching) {
            // Shrinks to two thirds of the standing height at 5 units per second: 1.8 goes to 1.2
            // in about 0.12 seconds.
            capsule->height = engine::moveTowards(capsule->height, _crouchModifiers.colliderHeight / 1.5f, 5 * dt);
            // Computed from the configured speeds rather than the Internal ones, otherwise the
            // multiplier would compound with each step. Speed and jump were already handled above,
            // so the new values count from the next step.
            walkSpeedInternal = walkSpeed * _crouchModifiers.crouchWalkSpeedMultiplier;
            jumpPowerInternal = jumpPower * _crouchModifiers.crouchJumpPowerMultiplier;
        } else {
            capsule->height = engine::moveTowards(capsule->height, _crouchModifiers.colliderHeight, 5 * dt);
            walkSpeedInternal = walkSpeed;
            sprintSpeedInternal = sprintSpeed;
            jumpPowerInternal = jumpPower;
        }
    }

    // 13. Head motion and footsteps.
    headMotionAndFootsteps(dt);

    // 14. The contacts are rebuilt by the notifications that follow this step.
    IsGrounded = false;
    if (slopes) {
        // A contact seen since the take-off means the jump is over. This test has to come before
        // the flags are cleared on the next line.
        if (advanced.isTouchingFlat || advanced.isTouchingWalkable || advanced.isTouchingUpright) didJump = false;
        advanced.isTouchingWalkable = advanced.isTouchingUpright = advanced.isTouchingFlat = false;
    }
}

// ---- head motion and footsteps ----

void Trevant::headMotionAndFootsteps(float dt) {
    // Airborne steps leave the offsets at zero, so the head drifts back to its rest position
    // during a jump.
    float offsetX = 0, offsetY = 0, roll = 0, landTilt = 0;
    if (useHeadbob || enableAudioSFX) {
        Vec3 pos = fps_Rigidbody->position();
        Vec3 v = dt > 0 ? (pos - previousPosition) / dt : Vec3(0);
        float change = v.y - previousVelocity.y;
        previousPosition = pos;
        previousVelocity = v;

        // A damped spring driven by the change in vertical speed. Landing from -6 to 0 is a change
        // of 6; with a dampening of 0.8 the spring speed becomes -4.8, and after 0.02 seconds the
        // position is about -0.1, a dip of the head. The clamp limits hard landings to 0.3.
        springVelocity = (springVelocity - change - springPosition * springElastic) * springDampen;
        springPosition = engine::clamp(springPosition + springVelocity * dt, -0.3f, 0.3f);
        // Puts the spring fully to rest once both values are tiny, so the head does not tremble.
        if (std::fabs(springVelocity) < springVelocityThreshold && std::fabs(springPosition) < springPositionThreshold)
            springVelocity = springPosition = 0;

        float flat = glm::length(Vec3(v.x, 0, v.z));
        // Strides lengthen with speed, so step rate grows more slowly than speed. At speed 5 and
        // headbobFrequency 1.5 the stride is 1 + 5 * 0.3 = 2.5, giving 5 / 2.5 / 1.5 = 1.33 cycles
        // per second. headbobFrequency is a divisor, so it must not be zero, and larger values
        // slow the cycle.
        float stride = 1 + flat * (2 * headbobFrequency / 10);
        headbobCycle += (flat / stride) * (dt / headbobFrequency);
        float bob = std::sin(kTwoPi * headbobCycle);
        // This equals the cosine of the same phase, so sway goes left and right once per cycle.
        // The bob is squared below and so peaks twice per cycle, once for each foot.
        float sway = std::sin(engine::kPi * (2 * headbobCycle + 0.5f));

        if (advanced.stairMiniHop) landTilt = 0;
        else if (jumpLandIntensity > 0) landTilt = -springPosition * jumpLandIntensity * 5.5f;
        else landTilt = -springPosition;

        if (IsGrounded) {
            // The fade moves by 0.5 per step when standing, so the bob is gone after two steps,
            // but by dt when walking, so it needs a full second to build up.
            headbobFade = flat < 0.1f ? engine::moveTowards(headbobFade, 0, 0.5f)
                                      : engine::moveTowards(headbobFade, 1, dt);
            float halfBob = 0.5f * bob;
            offsetX = -(headbobSideMovement / 10) * headbobFade * sway;
            offsetY = springPosition * (jumpLandIntensity / 10) +
                      (1 + 0.3f * flat) * headbobFade * halfBob * halfBob * (headbobHeight / 10);
            roll = headbobFade * sway * (headbobSwayAngle / 10);
        }
    }

    if (useHeadbob) {
        engine::Transform& h = head->transform();
        float restY = snapHeadjointToCapsul ? capsule->height * 0.5f * h.localScale().y : originalLocalPosition.y;
        Vec3 target(originalLocalPosition.x + offsetX, restY + offsetY, originalLocalPosition.z);
        // While moving, the head may shift up to 0.5 units per step and so tracks the bob closely;
        // at rest it settles smoothly, with miscRefVel holding the smoothing speed.
        if (glm::length(fps_Rigidbody->velocity()) > 0.1f)
            h.setLocalPosition(engine::moveTowards(h.localPosition(), target, 0.5f));
        else
            h.setLocalPosition(engine::smoothDamp(h.localPosition(), target, miscRefVel, 0.15f, dt));
        h.setLocalEulerAngles(Vec3(landTilt, 0, roll));
    }

    if (enableAudioSFX) {
        // Half a cycle per footfall, matching the two bob peaks. Comparing with previousGrounded
        // tells walking from landing and take-off, so each change of state sounds once.
        if (IsGrounded && previousGrounded && headbobCycle > nextStepTime) {
            nextStepTime = headbobCycle + 0.5f;
            playFootstepSound(FootstepEvent::Step);
        } else if (IsGrounded && !previousGrounded) {
            playFootstepSound(FootstepEvent::Landing);
            // Restarts the count so that no footstep follows right on top of the landing sound.
            nextStepTime = headbobCycle + 0.5f;
        } else if (!IsGrounded && previousGrounded) {
            playFootstepSound(FootstepEvent::TakeOff);
        }
        previousGrounded = IsGrounded;
    }
}

// Fills dynamicFootstep.currentClipSet for the ground below. Returns false only when no ground was
// found, which tells playFootstepSound to use the separate landing and jump sounds; true means the
// current set is to be played for every event.
bool Trevant::chooseSurface() {
    DynamicFootStep& dyn = dynamicFootstep;
    // The choice is recognised by the address of the list plus its length. Replacing clips in
    // place without changing the count is therefore not picked up until another surface has been
    // chosen.
    auto use = [&](const std::vector<engine::AudioClipPtr>& clips) {
        // Copied only when the choice changes: the field shows the set in use without a copy per step.
        if (currentSource_ != &clips || dyn.currentClipSet.size() != clips.size()) dyn.currentClipSet = clips;
        currentSource_ = &clips;
    };
    engine::PhysicsSystem* ps = physics();
    std::optional<engine::RaycastHit> hit;
    // The long reach finds the ground even when the body has already left it, as is the case for
    // the take-off sound.
    if (ps) hit = ps->raycast(fps_Rigidbody->position(), -engine::kUp, 1e6f);
    if (!hit) {
        use(footStepSounds);
        return false;
    }
    struct Category {
        const std::vector<std::shared_ptr<engine::PhysicsMaterial>>* phys;
        const std::vector<std::string>* render;
        const std::vector<engine::AudioClipPtr>* clips;
    };
    // The order is a priority: when a material appears in several lists, the first category that
    // also has clips wins. A listed category without clips is passed over.
    const std::array<Category, 7> order{{
        {&dyn.woodPhysMat, &dyn.woodMat, &dyn.woodClipSet},
        {&dyn.grassPhysMat, &dyn.grassMat, &dyn.grassClipSet},
        {&dyn.metalAndGlassPhysMat, &dyn.metalAndGlassMat, &dyn.metalAndGlassClipSet},
        {&dyn.rockAndConcretePhysMat, &dyn.rockAndConcreteMat, &dyn.rockAndConcreteClipSet},
        {&dyn.dirtAndGravelPhysMat, &dyn.dirtAndGravelMat, &dyn.dirtAndGravelClipSet},
        {&dyn.mudPhysMat, &dyn.mudMat, &dyn.mudClipSet},
        {&dyn.customPhysMat, &dyn.customMat, &dyn.customClipSet},
    }};
    if (dyn.materialMode == matMode::physicMaterial) {
        const engine::PhysicsMaterial* surface = hit->collider->material.get();
        for (const Category& c : order) {
            // Physics materials match by identity, so an equal but separately created material
            // does not count. Null entries are skipped, or they would match a collider that has no
            // material.
            bool listed = std::any_of(c.phys->begin(), c.phys->end(),
                                      [&](const auto& m) { return m && m.get() == surface; });
            if (listed && !c.clips->empty()) {
                use(*c.clips);
                return true;
            }
        }
    } else {
        auto* rm = hit->collider->object().getComponent<RenderMaterial>();
        if (!rm) return true;  // no render material: the previous surface's sounds stay
        for (const Category& c : order) {
            bool listed = std::find(c.render->begin(), c.render->end(), rm->materialName) != c.render->end();
            if (listed && !c.clips->empty()) {
                use(*c.clips);
                return true;
            }
        }
    }
    // An unlisted surface falls back to the plain footsteps, yet returns true, so landing and
    // take-off also draw from that list.
    use(footStepSounds);
    return true;
}

void Trevant::playFootstepSound(FootstepEvent event) {
    engine::Engine& e = engine();
    engine::AudioSource& source = *audioSource;
    // Volume is on a scale of 0 to 10: a setting of 5 plays at 0.5.
    const float volume = Volume / 10;
    auto play = [&](const engine::AudioClipPtr* clip) {
        if (clip && *clip) source.playOneShot(*clip, volume);
    };
    if (fsmode == FSMode::Static) {
        if (event == FootstepEvent::Step) play(randomEntry(e, footStepSounds));
        else play(event == FootstepEvent::Landing ? &landSound : &jumpSound);
        return;
    }
    if (!chooseSurface()) {
        // The plain list plays a random entry and stays as it is.
        if (event == FootstepEvent::Step) play(randomEntry(e, footStepSounds));
        else play(event == FootstepEvent::Landing ? &landSound : &jumpSound);
        return;
    }
    // On a detected surface, steps, landings and take-offs share one clip set. An empty set plays
    // nothing.
    play(randomEntry(e, dynamicFootstep.currentClipSet));
}

// ---- contacts ----

void Trevant::contact(const engine::Collision& c, bool begins) {
    const float bodyY = fps_Rigidbody->position().y;
    // Keeps contacts near the bottom of the capsule and drops walls and ceilings. With height 2
    // and radius 0.5, a point must be more than 1 - 0.475 = 0.525 below the body's position.
    const float limit = bodyY - (capsule->height * 0.5f - capsule->radius * 0.95f);
    for (const engine::ContactPoint& p : c.contacts) {
        float angle = engine::angleBetween(p.normal, engine::kUp);
        if (!(p.point.y < limit)) continue;
        if (!IsGrounded) {
            IsGrounded = true;
            advanced.stairMiniHop = false;
            // Only a fresh contact no steeper than 70 degrees ends a jump here; one that merely
            // persists could be the ground just being left.
            if (begins && angle <= 70 && didJump) didJump = false;
        }
        if (advanced.maxSlopeAngle > 0) {
            // With a maximum of 45, below 5.1 degrees is flat and walkable, below 45.1 walkable,
            // and below 90 upright. Anything at 90 or more sets no flag, though its normal is
            // still stored.
            if (angle < 5.1f) advanced.isTouchingFlat = advanced.isTouchingWalkable = true;
            else if (angle < advanced.maxSlopeAngle + 0.1f) advanced.isTouchingWalkable = true;
            else if (angle < 90) advanced.isTouchingUpright = true;
            // The last accepted point decides the normal that SlopeCheck steers towards.
            advanced.curntGroundNormal = p.normal;
        }
    }
}

void Trevant::onCollisionBegin(const engine::Collision& c) { contact(c, true); }
void Trevant::onCollisionPersist(const engine::Collision& c) { contact(c, false); }

// Any collider that separates clears the ground state; one that still touches sets it again
// through onCollisionPersist. Resetting the slope to level makes SlopeCheck return 1, so an
// earlier slope does not slow movement in the air.
void Trevant::onCollisionEnd(const engine::Collision&) {
    IsGrounded = false;
    if (advanced.maxSlopeAngle > 0) {
        advanced.curntGroundNormal = engine::kUp;
        advanced.lastKnownSlopeAngle = 0;
        advanced.isTouchingWalkable = advanced.isTouchingUpright = false;
    }
}

}  // namespace game
