/*
 * Chooses on the first frame between playing the splash and skipping it. The splash object is
 * activated in both cases; a skip then plays one state on each of three animators, in the order
 * splash, main panels, home panel. The animators found are kept in the fields.
 */
#include "game/flow/SplashScreenManager.h"

#include "engine/anim/Animator.h"

namespace game {

namespace {
// The object's animation controller; a missing one ends the step like any missing reference.
engine::Animator& animatorOf(const engine::Ref<engine::SceneObject>& object) {
    engine::Animator* a = object->getComponent<engine::Animator>();
    if (!a) throw engine::MissingReference("no animation controller on " + object->path());
    return *a;
}
}  // namespace

void SplashScreenManager::onFirstFrame() {
    // Read before the activation below, so nothing that activation runs can change the choice for
    // this frame.
    const bool skip = disableSplashScreen;
    splashScreen->setActive(true);
    if (!skip) return;  // the splash screen plays as the scene has it

    splashScreenAnimator = &animatorOf(splashScreen);
    splashScreenAnimator->play("Splash Out");
    // A missing animator throws at its own step and earlier steps stand: without one on
    // mainPanels, the splash is already playing out and homePanel is untouched.
    mainPanels->setActive(true);
    mainPanelsAnimator = &animatorOf(mainPanels);
    mainPanelsAnimator->play("Splash Disabled");
    homePanelAnimator = &animatorOf(homePanel);
    homePanelAnimator->play("Panel In");
}

void SplashScreenManager::describe(engine::TypeInfo<SplashScreenManager>& t) {
    t.field("splashScreen", &SplashScreenManager::splashScreen)
        .field("mainPanels", &SplashScreenManager::mainPanels)
        .field("homePanel", &SplashScreenManager::homePanel)
        .field("splashScreenAnimator", &SplashScreenManager::splashScreenAnimator)
        .field("mainPanelsAnimator", &SplashScreenManager::mainPanelsAnimator)
        .field("homePanelAnimator", &SplashScreenManager::homePanelAnimator)
        .field("disableSplashScreen", &SplashScreenManager::disableSplashScreen);
}

}  // namespace game
