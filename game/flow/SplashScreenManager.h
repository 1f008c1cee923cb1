#pragma once
// Shows the menu's splash screen, or skips it straight to the main panels.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Animator;
}

namespace game {

class SplashScreenManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> splashScreen;  // has the state "Splash Out"
    engine::Ref<engine::SceneObject> mainPanels;    // has the state "Splash Disabled"
    engine::Ref<engine::SceneObject> homePanel;     // has the state "Panel In"
    // Looked up on the first frame.
    engine::Ref<engine::Animator> splashScreenAnimator;
    engine::Ref<engine::Animator> mainPanelsAnimator;
    engine::Ref<engine::Animator> homePanelAnimator;
    bool disableSplashScreen = false;  // skip the splash screen

    void onFirstFrame() override;

    static void describe(engine::TypeInfo<SplashScreenManager>& t);
};

}  // namespace game
