#pragma once
// The menu's panels (home, options, credits...): exactly one is current. Changing panel plays
// "Panel Out" on the one left and "Panel In" on the one opened, through each panel's own
// animation controller; a panel is switched on before it comes in and stays on while it goes
// out (the renderer hides it once "Panel Out" has ended).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}

namespace kits {

struct MenuPanel {
    std::string panelName;
    engine::Ref<engine::SceneObject> panelObject;
    static void describe(engine::TypeInfo<MenuPanel>& t);
};

class MenuPanelManager : public engine::Component {
public:
    static inline const std::string kPanelIn = "Panel In";
    static inline const std::string kPanelOut = "Panel Out";

    std::vector<MenuPanel> panels;
    int currentPanelIndex = 0;  // the panel shown first; clamped into range on the first frame

    void onFirstFrame() override;

    // By name; an unknown name is logged and changes nothing.
    void OpenPanel(const std::string& name);
    void NextPage();
    void PrevPage();

    static void describe(engine::TypeInfo<MenuPanelManager>& t);

private:
    void show(int index);
    void play(int index, const std::string& state);
};

}  // namespace kits
