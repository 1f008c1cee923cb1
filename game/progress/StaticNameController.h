#pragma once
// Process-wide settings and state. They start at these values at every process start, outlive
// scene loads, and are never saved: the options screen and the developer switches write them,
// the next level reads them. The type is a behaviour only so that scenes may carry it.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class StaticNameController : public engine::Component {
public:
    static inline bool POSTPROCESS = false;
    static inline float SENS = 0;          // look sensitivity, degrees per touch-pad unit
    static inline int WIN = 0;
    static inline int XMASWIN = 0;         // winter-map wins
    static inline bool DEV = false;        // developer console
    static inline bool ENEMYEXISTS = true;
    static inline bool BRIGHTNESSHACK = false;  // full-bright lighting
    static inline bool GAMEFIRSTLAUNCH = false;
    static inline bool SHOWSPLASH = false;      // true: skip the splash screen

    // Back to the process-start values (tests; a new game in the same process).
    static void resetStatics();

    static void describe(engine::TypeInfo<StaticNameController>&) {}
};

}  // namespace game
