/*
 * Both markers pass their own object to the language manager, which must already exist.
 */
#include "localisation/TranslateObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"

namespace loc {

void TranslateObject::onFirstFrame() { LanguageManager::_instance->changeTextPart(object()); }

void TranslateObject_enable::onEnable() {
    if (auto* text = object().getComponent<engine::Text>()) engine().log().info(text->text);
    // Already translated texts normally have no row in the authoring column, so they stay.
    LanguageManager::_instance->changeTextPart(object());
}

}  // namespace loc
