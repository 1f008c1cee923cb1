#pragma once
// The developer switches: each sets one process-wide flag.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class DevSettings : public engine::Component {
public:
    void DevConsoleOn();
    void DevConsoleOff();
    void GrimbyEnabled();
    void GrimbyDisabled();
    void FullbrightEnabled();
    void FullbrightDisabled();

    static void describe(engine::TypeInfo<DevSettings>& t);
};

}  // namespace game
