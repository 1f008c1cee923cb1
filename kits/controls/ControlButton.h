#pragma once
// An on-screen button whose press and release run calls bound in the scene.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace kits {

class ControlButton : public engine::Component {
public:
    engine::CallbackList onPress;
    engine::CallbackList onRelease;

    bool pressed() const { return pressed_; }
    // A release without a press (a finger sliding onto the button and off) still runs
    // onRelease: the bound calls are meant to end what a hold started, and ending twice is harmless.
    void press();
    void release();

    static void describe(engine::TypeInfo<ControlButton>& t);

private:
    bool pressed_ = false;
};

}  // namespace kits
