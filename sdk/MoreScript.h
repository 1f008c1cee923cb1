#pragma once
// The more-games button: there only in a domestic build of a channel with a more-games page,
// and not in the application build.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace sdk {

class MoreScript : public engine::Component {
public:
    static void describe(engine::TypeInfo<MoreScript>& t);
    void onFirstFrame() override;
    void clickMore();  // the host's more-games page
};

}  // namespace sdk
