/*
 * Hands out the one shared manager and fills a type registry with the ad panel and the widgets,
 * each under a text name equal to its class name, by which the registry knows them.
 */
#include "sdk/SDKPlatformManager.h"

#include "sdk/ADGGType.h"
#include "sdk/InertEnable.h"
#include "sdk/MoreScript.h"
#include "sdk/Native_Selfad.h"
#include "sdk/YszcScripte.h"
#include "sdk/loadingEnable.h"

namespace sdk {

SDKPlatformManager& SDKPlatformManager::getInstance() {
    static SDKPlatformManager instance;  // thread-safe lazy creation
    return instance;
}

void registerSdkPlatformTypes(engine::TypeRegistry& types) {
    types.add<Native_Selfad>("Native_Selfad");
    types.add<ADGGType>("ADGGType");
    types.add<InertEnable>("InertEnable");
    types.add<loadingEnable>("loadingEnable");
    types.add<MoreScript>("MoreScript");
    types.add<YszcScripte>("YszcScripte");
}

}  // namespace sdk
