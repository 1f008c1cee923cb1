/*
 * Each handler stores the new state before it runs the bound calls, so a call that asks pressed()
 * already sees the change.
 */
#include "kits/controls/ControlButton.h"

namespace kits {

void ControlButton::press() {
    pressed_ = true;
    onPress.invoke();
}

void ControlButton::release() {
    pressed_ = false;
    onRelease.invoke();
}

void ControlButton::describe(engine::TypeInfo<ControlButton>& t) {
    t.field("onPress", &ControlButton::onPress)
        .field("onRelease", &ControlButton::onRelease)
        .method("press", &ControlButton::press)
        .method("release", &ControlButton::release);
}

}  // namespace kits
