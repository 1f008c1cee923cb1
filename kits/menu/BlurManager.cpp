/*
 * The fade calls set only the target, and each frame steps the drawn strength toward it, so a fade
 * reversed halfway continues from the current strength.
 */
#include "kits/menu/BlurManager.h"

#include "engine/core/Engine.h"

namespace kits {

void BlurManager::onCreate() {
    // Whatever blurValue held before is replaced; blurredAtStart and blurAmount alone decide the
    // starting strength.
    target_ = blurredAtStart ? engine::clamp01(blurAmount) : 0.0f;
    blurValue = target_;
}

void BlurManager::onFrame() {
    if (blurValue == target_) return;
    if (animationSpeed <= 0) {
        blurValue = target_;
        return;
    }
    // At speed 4, a frame of 0.05 s moves the strength by at most 0.2. The equality test above
    // relies on moveTowards landing exactly on the target.
    blurValue = engine::moveTowards(blurValue, target_, animationSpeed * engine().clock().realDeltaTime());
}

void BlurManager::BlurInAnim() { target_ = engine::clamp01(blurAmount); }
void BlurManager::BlurOutAnim() { target_ = 0; }

void BlurManager::SetBlurNow(float value) {
    target_ = engine::clamp01(value);
    blurValue = target_;
}

void BlurManager::describe(engine::TypeInfo<BlurManager>& t) {
    t.field("blurValue", &BlurManager::blurValue)
        .field("blurAmount", &BlurManager::blurAmount)
        .field("animationSpeed", &BlurManager::animationSpeed)
        .field("blurredAtStart", &BlurManager::blurredAtStart)
        .method("BlurInAnim", &BlurManager::BlurInAnim)
        .method("BlurOutAnim", &BlurManager::BlurOutAnim)
        .method("SetBlurNow", &BlurManager::SetBlurNow);
}

}  // namespace kits
