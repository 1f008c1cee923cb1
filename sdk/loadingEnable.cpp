/*
 * The hiding step is scheduled by its registered name, so the strings in describe and invoke must
 * stay equal.
 */
#include "sdk/loadingEnable.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace sdk {

void loadingEnable::describe(engine::TypeInfo<loadingEnable>& t) { t.method("dispear", &loadingEnable::dispear); }

void loadingEnable::onFirstFrame() { engine().invoke(*this, "dispear", 2.0); }

void loadingEnable::dispear() { object().setActive(false); }

}  // namespace sdk
