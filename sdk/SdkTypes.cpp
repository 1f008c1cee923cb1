#include "sdk/SdkTypes.h"

#include "sdk/ADManager.h"
#include "sdk/InertEnable.h"
#include "sdk/LumoScript.h"
#include "sdk/Native_Selfad.h"

namespace sdk {

void registerSdkTypes(engine::TypeRegistry& types) {
    types.add<ADManager>("ADManager");
    types.add<LumoScript>("LumoScript");
}

void resetSdkStatics() {
    ADManager::_instance = {};
    InertEnable::intime = 0;
    Native_Selfad::allAd.clear();
}

}  // namespace sdk
