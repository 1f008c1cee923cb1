/*
 * Switches a light on and off behind a short lock, and makes the flashlight trail the look
 * movement by turning and by sliding. The toggle runs when FlashBtn is called and hands the
 * unlocking to a timed sequence. The two sway behaviours run every frame, share no state, and each
 * ease one part of their own object's local transform, so both can sit on the same object.
 */
#include "game/player/FlashLight.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

// The choice rests on isOn, not on the light object itself, so the two must agree at the start. A
// call during the lock changes nothing and plays no sound.
void FlashLightScript::FlashBtn() {
    if (isOn && !failSafe) {
        failSafe = true;
        lightSource->setActive(false);
        flashLightOff->play();
        isOn = false;
        engine().startSequence(*this, FailSafe());
    }
    // The lock set above keeps this from switching straight back on in the same call.
    if (!isOn && !failSafe) {
        failSafe = true;
        lightSource->setActive(true);
        flashLightOn->play();
        isOn = true;
        engine().startSequence(*this, FailSafe());
    }
}

engine::Sequence FlashLightScript::FailSafe() {
    co_await engine::waitSeconds(0.25);
    // In this class only this line releases the lock, so if the sequence were stopped during its
    // wait, FlashBtn would go on doing nothing.
    failSafe = false;
}

void FlashLightScript::describe(engine::TypeInfo<FlashLightScript>& t) {
    t.field("isOn", &FlashLightScript::isOn)
        .field("lightSource", &FlashLightScript::lightSource)
        .field("flashLightOn", &FlashLightScript::flashLightOn)
        .field("flashLightOff", &FlashLightScript::flashLightOff)
        .field("failSafe", &FlashLightScript::failSafe)
        .method("FlashBtn", &FlashLightScript::FlashBtn);
}

void FlashLightSway::onFrame() {
    engine::Engine& e = engine();
    float x = e.input().axisRaw("Mouse X");
    float y = e.input().axisRaw("Mouse Y");
    // With a multiplier of 2, a raw axis of 1.5 gives 3 degrees. Without look input both angles
    // are zero, so rest means no local rotation at all, whatever the object was given in the
    // scene.
    engine::Quat target = engine::angleAxis(y * swayMultiplier, engine::kRight) *
                          engine::angleAxis(-x * swayMultiplier, engine::kUp);
    engine::Transform& t = object().transform();
    // With smooth at 8, a 0.02 s frame covers 0.16 of the remaining turn. A 0.2 s frame would give
    // 1.6, which the clamp cuts to 1 so the turn ends on the target.
    t.setLocalRotation(engine::slerp(t.localRotation(), target, engine::clamp01(smooth * e.clock().deltaTime())));
}

void FlashLightSway::describe(engine::TypeInfo<FlashLightSway>& t) {
    t.field("smooth", &FlashLightSway::smooth).field("swayMultiplier", &FlashLightSway::swayMultiplier);
}

// Replaces any value already in the field, and must run before onFrame, which measures each slide
// from it.
void SwayFlashLightMotion::onFirstFrame() { initialPosition = object().transform().localPosition(); }

void SwayFlashLightMotion::onFrame() {
    engine::Engine& e = engine();
    // With amount 0.02 and maxAmount 0.06, an axis of 5 asks for -0.1 and is held at -0.06.
    float mx = engine::clamp(-e.input().axis("Mouse X") * amount, -maxAmount, maxAmount);
    float my = engine::clamp(-e.input().axis("Mouse Y") * amount, -maxAmount, maxAmount);
    engine::Vec3 target(initialPosition.x + mx, initialPosition.y + my, initialPosition.z);
    // Because amount counts here too, raising it both widens and quickens the slide, and zero
    // stops all motion. With smoothAmount 6 and amount 0.02, a 0.02 s frame covers 0.0024 of the
    // gap.
    float k = engine::clamp01(e.clock().deltaTime() * smoothAmount * amount);
    engine::Transform& t = object().transform();
    t.setLocalPosition(t.localPosition() + (target - t.localPosition()) * k);
}

void SwayFlashLightMotion::describe(engine::TypeInfo<SwayFlashLightMotion>& t) {
    t.field("amount", &SwayFlashLightMotion::amount)
        .field("maxAmount", &SwayFlashLightMotion::maxAmount)
        .field("smoothAmount", &SwayFlashLightMotion::smoothAmount)
        .field("initialPosition", &SwayFlashLightMotion::initialPosition);
}

}  // namespace game
