/*
 * Both hooks recompute the object's active state from the current language; nothing here listens
 * for a language change.
 */
#include "localisation/Chinese_show.h"

#include "engine/core/SceneObject.h"
#include "localisation/LanguageManager.h"

namespace loc {

void Chinese_show::describe(engine::TypeInfo<Chinese_show>& t) { t.field("showType", &Chinese_show::showType); }

void Chinese_show::onFirstFrame() { apply(); }
void Chinese_show::onEnable() { apply(); }

void Chinese_show::apply() {
    const bool chinese = LanguageManager::getLanguageType() == kChinese;
    // Any showType other than chinese_show is treated as English-only.
    object().setActive(showType == chinaShow::chinese_show ? chinese : !chinese);
}

}  // namespace loc
