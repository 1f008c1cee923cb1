#pragma once
// The flashlight: the on/off toggle with its lock, and the two lags behind the view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

class FlashLightScript : public engine::Component {
public:
    bool isOn = true;
    engine::Ref<engine::SceneObject> lightSource;
    engine::Ref<engine::AudioSource> flashLightOn;
    engine::Ref<engine::AudioSource> flashLightOff;
    bool failSafe = false;  // set for 0.25 s after each toggle, so one tap toggles once

    void FlashBtn();
    engine::Sequence FailSafe();

    static void describe(engine::TypeInfo<FlashLightScript>& t);
};

// Tilts the flashlight against the look movement and eases it back.
class FlashLightSway : public engine::Component {
public:
    float smooth = 0;          // per second: the share of the way back to rest taken each second (at most all a frame)
    float swayMultiplier = 0;  // degrees of tilt per unit of look axis

    void onFrame() override;
    static void describe(engine::TypeInfo<FlashLightSway>& t);
};

// Slides the flashlight a little off its rest position against the look movement.
class SwayFlashLightMotion : public engine::Component {
public:
    float amount = 0;          // metres of slide per unit of look axis; also scales the easing
    float maxAmount = 0.06f;   // metres, the farthest slide on each axis
    float smoothAmount = 0;    // per second, the easing rate (times amount)
    engine::Vec3 initialPosition{0};  // metres, the light's local rest position

    void onFirstFrame() override;
    void onFrame() override;
    static void describe(engine::TypeInfo<SwayFlashLightMotion>& t);
};

}  // namespace game
