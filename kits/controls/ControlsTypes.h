#pragma once
#include "engine/core/TypeRegistry.h"

namespace kits {
// FloatingJoystick, TouchPad and ControlButton, by their scene names.
void registerControlsTypes(engine::TypeRegistry& types);
}  // namespace kits
