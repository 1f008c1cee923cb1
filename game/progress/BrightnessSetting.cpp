#include "game/progress/BrightnessSetting.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderComponents.h"

namespace game {

void BrightnessSetting::onCreate() {
    // A value written by hand or by an older build may lie outside the range: it is clamped,
    // not trusted.
    percent = std::clamp(engine().store().getOr(kStoreKey, 100), kMinPercent, kMaxPercent);
    apply();
}

void BrightnessSetting::SetBrightness(int value) {
    percent = std::clamp(value, kMinPercent, kMaxPercent);
    engine().store().set(kStoreKey, percent);
    apply();
}

void BrightnessSetting::apply() {
    if (auto* s = object().getComponent<engine::RenderSettings>()) s->brightness = float(percent) / 100.0f;
}

void BrightnessSetting::describe(engine::TypeInfo<BrightnessSetting>& t) {
    t.field("percent", &BrightnessSetting::percent).method("SetBrightness", &BrightnessSetting::SetBrightness);
}

}  // namespace game
