/*
 * Hides its own object at the first frame unless the bridge's settings allow a more-games page,
 * and passes clicks to the bridge.
 */
#include "sdk/MoreScript.h"

#include "engine/core/SceneObject.h"
#include "sdk/ADManager.h"

namespace sdk {

void MoreScript::describe(engine::TypeInfo<MoreScript>& t) { t.method("clickMore", &MoreScript::clickMore); }

void MoreScript::onFirstFrame() {
    const ADManager& ad = *ADManager::_instance;
    if (!ad.isGuoNei || !ad.hasMore || ad.isApplication) object().setActive(false);
}

void MoreScript::clickMore() { ADManager::_instance->more(); }

}  // namespace sdk
