#pragma once
// Spins a key about its own x axis and lets it rise and fall around its start height. The
// values are fixed here, not scene settings.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace game {

class KeyRotationScript : public engine::Component {
public:
    float speed = 125;        // degrees per second
    float amplitude = 0.25f;  // metres above and below the start height
    float frequency = 1;      // the bob is sin(t × π × frequency): a 2 s cycle at 1
    engine::Vec3 posOffset{0};  // world position on the first frame
    engine::Vec3 tempPos{0};    // position of the current frame

    void onFirstFrame() override;
    void onFrame() override;

    // No scene fields: the values above always apply.
    static void describe(engine::TypeInfo<KeyRotationScript>&) {}
};

}  // namespace game
