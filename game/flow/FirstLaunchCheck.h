#pragma once
// Applies the launch settings once per process: the look sensitivity goes to its launch value
// and the save file is written. The flag clears 3 s of real time later; a scene left before
// then leaves it set, so the next load of that scene applies them again.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"

namespace game {

class StateNameController;
class SplashScreenManager;

class FirstLaunchCheck : public engine::Component {
public:
    static constexpr double kWindowRealSeconds = 3;
    static constexpr float kLaunchSensitivity = 6.5f;

    static inline bool firstLaunch = true;  // true at every process start
    engine::Ref<StateNameController> stateNameController;
    engine::Ref<SplashScreenManager> splashScreenManager;

    void onFirstFrame() override;
    engine::Sequence FirstLaunchSetFalse();
    void OnSceneLoaded();

    // Back to the process-start value (tests; a new game in the same process).
    static void resetStatics() { firstLaunch = true; }

    static void describe(engine::TypeInfo<FirstLaunchCheck>& t);
};

}  // namespace game
