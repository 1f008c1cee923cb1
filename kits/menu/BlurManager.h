#pragma once
// The menu's background blur: a strength from 0 (sharp) to 1 (fully blurred) that eases toward
// the wanted value on real time, so a paused game (time scale 0) still blurs and clears. It only
// keeps the state; the renderer reads `blurValue` when it draws the menu's backdrop.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace kits {

class BlurManager : public engine::Component {
public:
    float blurValue = 0;         // current strength, 0..1
    float blurAmount = 1;        // strength reached by BlurInAnim, 0..1
    float animationSpeed = 4;    // strength units per real second; 0 or less: at once
    bool blurredAtStart = false; // the backdrop starts blurred

    void onCreate() override;
    void onFrame() override;

    void BlurInAnim();
    void BlurOutAnim();
    // Jumps to the wanted strength without easing.
    void SetBlurNow(float value);

    float target() const { return target_; }
    bool isSettled() const { return blurValue == target_; }

    static void describe(engine::TypeInfo<BlurManager>& t);

private:
    float target_ = 0;
};

}  // namespace kits
