#include "sdk/guoneishow.h"

#include "engine/core/SceneObject.h"
#include "localisation/LanguageManager.h"

namespace sdk {

bool guoneishow::hasshow = false;

void guoneishow::describe(engine::TypeInfo<guoneishow>& t) { t.field("loading", &guoneishow::loading); }

void guoneishow::onFirstFrame() {
    // A reference set in the scene whose object has gone is a content fault: using it ends
    // this step with a log line rather than being taken for "no loading object".
    if (loc::LanguageManager::getLanguageType() == loc::kChinese) {
        object().setActive(true);
        if (loading.isSet() && !hasshow) {
            hasshow = true;
            loading->setActive(true);
        }
    } else {
        object().setActive(false);
        if (loading.isSet()) loading->setActive(false);
    }
}

}  // namespace sdk
