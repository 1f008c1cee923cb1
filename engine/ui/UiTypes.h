#pragma once
#include "engine/core/TypeRegistry.h"

namespace engine {
class Engine;
// Registers Canvas, CanvasScaler, RectTransform, Text, Image, RawImage and Button.
void registerUiTypes(TypeRegistry& types);
// Adds the UiSystem (screen) and the Resources cache.
void addUiSystems(Engine& engine);
}  // namespace engine
