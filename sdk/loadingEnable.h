#pragma once
// A loading cover that goes away 2 s (game time) after its first frame, once per object.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace sdk {

class loadingEnable : public engine::Component {
public:
    static void describe(engine::TypeInfo<loadingEnable>& t);
    void onFirstFrame() override;
    void dispear();
};

}  // namespace sdk
