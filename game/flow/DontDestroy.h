#pragma once
// Keeps one object of each name alive across scene loads: the copy that came first lives on,
// a later one with the same name removes itself on its first frame.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class DontDestroy : public engine::Component {
public:
    void onFirstFrame() override;

    static void describe(engine::TypeInfo<DontDestroy>&) {}
};

}  // namespace game
