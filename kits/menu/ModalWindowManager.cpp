#include "kits/menu/ModalWindowManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace kits {

void ModalWindowManager::onFirstFrame() {
    if (!windowAnimator) windowAnimator = object().getComponent<engine::Animator>();
    if (closeOnStart) isOn = false;
}

void ModalWindowManager::OpenWindow() {
    if (isOn) return;  // a second open would restart the animation of a window already shown
    isOn = true;
    object().setActive(true);
    play(kWindowIn);
}

void ModalWindowManager::CloseWindow() {
    if (!isOn) return;
    isOn = false;
    play(kWindowOut);
}

void ModalWindowManager::AnimateWindow() {
    if (isOn) CloseWindow();
    else OpenWindow();
}

void ModalWindowManager::play(const std::string& state) {
    // A window without an animator simply opens and closes; there is nothing to play.
    if (engine::Animator* a = windowAnimator.get(); a && a->findState(state)) a->play(state);
}

void ModalWindowManager::describe(engine::TypeInfo<ModalWindowManager>& t) {
    t.field("windowAnimator", &ModalWindowManager::windowAnimator)
        .field("isOn", &ModalWindowManager::isOn)
        .field("closeOnStart", &ModalWindowManager::closeOnStart)
        .method("OpenWindow", &ModalWindowManager::OpenWindow)
        .method("CloseWindow", &ModalWindowManager::CloseWindow)
        .method("AnimateWindow", &ModalWindowManager::AnimateWindow);
}

}  // namespace kits
