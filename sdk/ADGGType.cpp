#include "sdk/ADGGType.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "sdk/ADManager.h"

namespace sdk {

void ADGGType::describe(engine::TypeInfo<ADGGType>& t) { t.method("check", &ADGGType::check); }

// A hundredth of a second later, so that the bridge has its channel type even when both are
// created in the same frame.
void ADGGType::onEnable() { engine().invoke(*this, "check", 0.01); }

void ADGGType::check() {
    if (ADManager::_instance->ggtype == 0) object().setActive(false);
}

}  // namespace sdk
