#pragma once
#include "engine/core/TypeRegistry.h"

namespace engine {
// Registers MeshRenderer, Light, RenderSettings, FullBright and PostProcessVolume.
void registerRenderTypes(TypeRegistry& types);
}  // namespace engine
