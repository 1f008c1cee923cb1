#pragma once
// Ad-only interface objects: hidden, shortly after each enabling, when the channel has no ads.
// It never shows its object; it only takes away what the scene shows.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace sdk {

class ADGGType : public engine::Component {
public:
    static void describe(engine::TypeInfo<ADGGType>& t);
    void onEnable() override;
    void check();  // hides the object for channel type 0
};

}  // namespace sdk
