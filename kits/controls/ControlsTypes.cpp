/*
 * Ties each control class to a literal scene name, so the string, not the class name, is what
 * existing scenes depend on.
 */
#include "kits/controls/ControlsTypes.h"

#include "kits/controls/ControlButton.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace kits {

void registerControlsTypes(engine::TypeRegistry& types) {
    types.add<FloatingJoystick>("FloatingJoystick");
    types.add<TouchPad>("TouchPad");
    types.add<ControlButton>("ControlButton");
}

}  // namespace kits
