/*
 * Makes guoneishow creatable by its type name and clears its process-wide shown flag.
 */
#include "sdk/LanguageWidgetTypes.h"

#include "sdk/guoneishow.h"

namespace sdk {

void registerSdkLanguageTypes(engine::TypeRegistry& types) { types.add<guoneishow>("guoneishow"); }

void resetSdkLanguageStatics() { guoneishow::hasshow = false; }

}  // namespace sdk
