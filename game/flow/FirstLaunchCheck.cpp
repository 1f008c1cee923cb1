/*
 * While the process-wide firstLaunch flag is set, the first frame writes the launch sensitivity to
 * the record and the static copy, then saves; a timed sequence clears the flag. OnSceneLoaded
 * separately hands a static setting to the splash manager.
 */
#include "game/flow/FirstLaunchCheck.h"

#include "engine/core/Engine.h"
#include "game/flow/SplashScreenManager.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"

namespace game {

void FirstLaunchCheck::onFirstFrame() {
    if (!firstLaunch) return;
    // The sequence only waits at first, so the settings below are applied while firstLaunch is
    // still true.
    engine().startSequence(*this, FirstLaunchSetFalse());
    stateNameController->playerMouseSensitivity = kLaunchSensitivity;
    StaticNameController::SENS = kLaunchSensitivity;
    // Saved last, since an earlier save could only hold the old sensitivity.
    stateNameController->SavePlayer();
}

engine::Sequence FirstLaunchCheck::FirstLaunchSetFalse() {
    // Real time: a paused game clock must not keep the launch window open.
    co_await engine::waitRealSeconds(kWindowRealSeconds);
    firstLaunch = false;
}

void FirstLaunchCheck::OnSceneLoaded() {
    splashScreenManager->disableSplashScreen = StaticNameController::SHOWSPLASH;
}

void FirstLaunchCheck::describe(engine::TypeInfo<FirstLaunchCheck>& t) {
    t.field("stateNameController", &FirstLaunchCheck::stateNameController)
        .field("splashScreenManager", &FirstLaunchCheck::splashScreenManager)
        .method("OnSceneLoaded", &FirstLaunchCheck::OnSceneLoaded);
}

}  // namespace game
