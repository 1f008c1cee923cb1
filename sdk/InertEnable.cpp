#include "sdk/InertEnable.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"
#include "sdk/ADManager.h"

namespace sdk {

int InertEnable::intime = 0;

void InertEnable::describe(engine::TypeInfo<InertEnable>& t) {
    t.field("isdelay", &InertEnable::isdelay).method("check", &InertEnable::check);
}

void InertEnable::onEnable() {
    ++intime;  // counted at once; a delayed check sees the enables made in between
    if (isdelay) engine().invoke(*this, "check", 0.01);
    else check();
}

void InertEnable::check() {
    engine().log().info(object().name() + "==onenable" + engine::toText(intime));
    ADManager& ad = *ADManager::_instance;
    if (intime >= ad.startAdtime) ad.showInsert();  // the bridge's own guards still apply
}

}  // namespace sdk
