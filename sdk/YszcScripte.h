#pragma once
// The privacy-policy button: there only in a domestic build.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace sdk {

class YszcScripte : public engine::Component {
public:
    static void describe(engine::TypeInfo<YszcScripte>& t);
    void onFirstFrame() override;
    void clickMore();  // the host's privacy-policy page
};

}  // namespace sdk
