#pragma once
// A modal window of the menu (a dialog over the game): open or closed, with the window's
// animation controller playing "Window In" on opening and "Window Out" on closing. Opening
// switches the window's object on; closing leaves it on so that the closing animation can play
// (the renderer draws nothing of a closed window once "Window Out" has ended).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Animator;
}

namespace kits {

class ModalWindowManager : public engine::Component {
public:
    static inline const std::string kWindowIn = "Window In";
    static inline const std::string kWindowOut = "Window Out";

    engine::Ref<engine::Animator> windowAnimator;  // null: the animator on this object, if any
    bool isOn = false;                             // the window is open
    bool closeOnStart = true;                      // starts closed whatever the scene shows

    void onFirstFrame() override;

    void OpenWindow();
    void CloseWindow();
    // Opens a closed window and closes an open one.
    void AnimateWindow();

    static void describe(engine::TypeInfo<ModalWindowManager>& t);

private:
    void play(const std::string& state);
};

}  // namespace kits
