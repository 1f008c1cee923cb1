#pragma once
// The player's brightness: players of dark games are otherwise told to turn their screen up.
// It lives in the key-value store as a percentage under "brightness" (100 when never set), is
// applied to the RenderSettings on the same object when the level is created, and the options'
// buttons change it.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class BrightnessSetting : public engine::Component {
public:
    static constexpr const char* kStoreKey = "brightness";
    static constexpr int kMinPercent = 50, kMaxPercent = 200;

    int percent = 100;  // as applied: the stored value, or the last one set

    void onCreate() override;
    // Clamped to kMinPercent..kMaxPercent, stored and applied at once.
    void SetBrightness(int value);

    static void describe(engine::TypeInfo<BrightnessSetting>& t);

private:
    void apply();
};

}  // namespace game
