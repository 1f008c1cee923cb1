/*
 * Writes the options into StaticNameController's statics and logs each change.
 * GrimbySettingsLoader later carries SENS and POSTPROCESS through the settings controller to the
 * player and the chase effects.
 */
#include "game/progress/OptionsControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "game/progress/StaticNameController.h"

namespace game {

// The value is stored as given, with no clamping, in degrees per touch-pad unit.
void OptionsControls::SetMouseSensitivity(float sensitivity) {
    StaticNameController::SENS = sensitivity;
    engine().log().info(engine::toText(sensitivity));
}

void OptionsControls::PostProcessingEnabler() {
    StaticNameController::POSTPROCESS = true;
    engine().log().info("True");
}

void OptionsControls::PostProcessingDisabler() {
    StaticNameController::POSTPROCESS = false;
    engine().log().info("False");
}

void OptionsControls::describe(engine::TypeInfo<OptionsControls>& t) {
    t.method("SetMouseSensitivity", &OptionsControls::SetMouseSensitivity)
        .method("PostProcessingEnabler", &OptionsControls::PostProcessingEnabler)
        .method("PostProcessingDisabler", &OptionsControls::PostProcessingDisabler);
}

}  // namespace game
