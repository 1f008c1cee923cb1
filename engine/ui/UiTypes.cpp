/*
 * Makes the UI's components known to a type registry by name, and gives an engine the two systems
 * that the UI needs.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"

namespace engine {

void registerUiTypes(TypeRegistry& types) {
    types.add<RectTransform>("RectTransform");
    types.add<Canvas>("Canvas");
    types.add<CanvasScaler>("CanvasScaler");
    types.add<Text>("Text");
    types.add<Image>("Image");
    types.add<RawImage>("RawImage");
    types.add<Button>("Button");
}

void addUiSystems(Engine& engine) {
    // Each system is looked up first, so a second call adds neither of them twice.
    if (!engine.findSystem<UiSystem>()) engine.addSystem<UiSystem>();
    if (!engine.findSystem<Resources>()) engine.addSystem<Resources>(engine);
}

}  // namespace engine
