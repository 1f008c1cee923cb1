#pragma once
// The options screen's controls. They only set the process-wide flags; the level takes them
// up at its next creation or resume.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class OptionsControls : public engine::Component {
public:
    void SetMouseSensitivity(float sensitivity);
    void PostProcessingEnabler();
    void PostProcessingDisabler();

    static void describe(engine::TypeInfo<OptionsControls>& t);
};

}  // namespace game
