/*
 * Both steps go through ADManager::_instance, so a bridge must exist by the first frame: it
 * decides visibility and receives the click.
 */
#include "sdk/YszcScripte.h"

#include "engine/core/SceneObject.h"
#include "sdk/ADManager.h"

namespace sdk {

void YszcScripte::describe(engine::TypeInfo<YszcScripte>& t) { t.method("clickMore", &YszcScripte::clickMore); }

void YszcScripte::onFirstFrame() {
    if (!ADManager::_instance->isGuoNei) object().setActive(false);
}

void YszcScripte::clickMore() { ADManager::_instance->yszc(); }

}  // namespace sdk
