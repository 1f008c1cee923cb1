#pragma once
// A panel that asks for an interstitial each time it opens, once the panels of the whole
// process have been opened `startAdtime` times (a setting of the bridge).
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace sdk {

class InertEnable : public engine::Component {
public:
    static void describe(engine::TypeInfo<InertEnable>& t);

    // Enables of every InertEnable of the process; never reset.
    static int intime;
    bool isdelay = false;  // compare a hundredth of a second after the enabling

    void onEnable() override;
    void check();
};

}  // namespace sdk
