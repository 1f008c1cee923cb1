#include "engine/ui/Button.h"

#include "engine/core/Engine.h"

namespace engine {

// A binding whose target is gone ends that event's run; it is logged against the button.
void Button::press() {
    if (acceptsInput()) engine().guarded(*this, "onPress", [&] { onPress.invoke(); });
}
void Button::release() {
    if (acceptsInput()) engine().guarded(*this, "onRelease", [&] { onRelease.invoke(); });
}
void Button::click() {
    if (acceptsInput()) engine().guarded(*this, "onClick", [&] { onClick.invoke(); });
}
void Button::tap() {
    press();
    release();
    click();
}

void Button::describe(TypeInfo<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onPress", &Button::onPress)
        .field("onRelease", &Button::onRelease)
        .field("onClick", &Button::onClick)
        .method("press", &Button::press)
        .method("release", &Button::release)
        .method("click", &Button::click)
        .method("tap", &Button::tap);
}

}  // namespace engine
