#pragma once
#include "engine/core/TypeRegistry.h"

namespace kits {
// BlurManager, ModalWindowManager and MenuPanelManager, by their scene names.
void registerMenuTypes(engine::TypeRegistry& types);
}  // namespace kits
