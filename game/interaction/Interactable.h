#pragma once
// Marks an object as a key the pickup ray can collect, with the calls to run when it is taken
// (they should take the key out of reach, for example by switching it off).
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class Interactable : public engine::Component {
public:
    engine::CallbackList onInteract;

    static void describe(engine::TypeInfo<Interactable>& t);
};

}  // namespace game
