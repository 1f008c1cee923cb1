#pragma once
// A pressable interface element. Its events run the calls bound in scene data; a button that
// is not interactable, disabled or on an inactive object ignores them. A tap is press(),
// release(), then click().
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    CallbackList onPress;
    CallbackList onRelease;
    CallbackList onClick;

    void press();
    void release();
    void click();
    // press, release and click in that order.
    void tap();
    bool acceptsInput() const { return interactable && isActiveAndEnabled(); }

    static void describe(TypeInfo<Button>& t);
};

}  // namespace engine
