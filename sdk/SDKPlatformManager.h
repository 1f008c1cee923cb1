#pragma once
// The platform SDK's start-up hook, kept for channels whose SDK needs one; ours needs none.
#include "engine/core/TypeRegistry.h"

namespace sdk {

class SDKPlatformManager {
public:
    // Made on first use, the same one afterwards.
    static SDKPlatformManager& getInstance();
    void SDKInit() {}

private:
    SDKPlatformManager() = default;
};

// Registers the native self-ad panel and the ad-visibility widgets but `guoneishow`
// (sdk/LanguageWidgetTypes.h).
void registerSdkPlatformTypes(engine::TypeRegistry& types);

}  // namespace sdk
