/*
 * Swaps in the replacement text and picture when the interface and scene languages differ. The
 * components found on the object decide what changes, and a live language manager must exist by
 * the first frame.
 */
#include "localisation/ItemTransalte.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"

namespace loc {

void ItemTransalte::describe(engine::TypeInfo<ItemTransalte>& t) {
    t.field("transstr", &ItemTransalte::transstr).field("trancsprite", &ItemTransalte::trancsprite);
}

void ItemTransalte::onFirstFrame() {
    const bool chineseInterface = LanguageManager::getLanguageType() == kChinese;
    LanguageManager& manager = *LanguageManager::_instance;
    if (chineseInterface == manager.isChinese) return;  // shown in the language it was written in
    if (auto* text = object().getComponent<engine::Text>()) {
        // The manager's font is optional; without one the text keeps its own.
        if (manager.font && manager.font != text->font) text->font = manager.font;
        text->text = transstr;
    }
    if (!trancsprite) return;
    if (auto* img = object().getComponent<engine::Image>()) img->sprite = trancsprite;
    // A raw image draws a texture, not a sprite, so it receives the texture behind the sprite.
    if (auto* raw = object().getComponent<engine::RawImage>()) raw->texture = trancsprite->texture;
}

}  // namespace loc
