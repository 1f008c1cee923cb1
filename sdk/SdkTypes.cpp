/*
 * Registers the bridge behaviours and resets shared statics at two depths: the process reset runs
 * the per-game reset first, then zeroes the enable count.
 */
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

void resetSdkGameStatics() {
    ADManager::_instance = {};
    Native_Selfad::allAd.clear();
}

void resetSdkStatics() {
    resetSdkGameStatics();
    InertEnable::intime = 0;
}

}  // namespace sdk
