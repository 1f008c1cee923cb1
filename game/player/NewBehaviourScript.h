#pragma once
// A layout diagnostic: logs the world corners of its own interface rectangle once.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class NewBehaviourScript : public engine::Component {
public:
    void onFirstFrame() override;
    static void describe(engine::TypeInfo<NewBehaviourScript>& t);
};

}  // namespace game
