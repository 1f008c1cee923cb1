#include "sdk/SdkTypes.h"

#include "sdk/ADManager.h"
#include "sdk/LumoScript.h"

namespace sdk {

void registerSdkTypes(engine::TypeRegistry& types) {
    types.add<ADManager>("ADManager");
    types.add<LumoScript>("LumoScript");
}

}  // namespace sdk
