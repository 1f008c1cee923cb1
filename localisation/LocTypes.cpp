/*
 * Enters the localisation components in the engine's type registry under their names, and resets
 * the localisation statics.
 */
#include "localisation/LocTypes.h"

#include "localisation/Chinese_show.h"
#include "localisation/FileManager.h"
#include "localisation/ItemTransalte.h"
#include "localisation/LanguageManager.h"
#include "localisation/TranslateObject.h"

namespace loc {

void registerLocTypes(engine::TypeRegistry& types) {
    types.add<LanguageManager>("LanguageManager");
    types.add<TranslateObject>("TranslateObject");
    types.add<TranslateObject_enable>("TranslateObject_enable");
    types.add<Chinese_show>("Chinese_show");
    types.add<ItemTransalte>("ItemTransalte");
}

void resetLocGameStatics() {
    // A manager created while this is still set destroys its own object.
    LanguageManager::_instance = {};
    // Creating a manager only ever switches this to Chinese, never back.
    LanguageManager::changeType = kEnglish;
}

void resetLocStatics() {
    resetLocGameStatics();
    FileManager::addht.clear();
}

}  // namespace loc
