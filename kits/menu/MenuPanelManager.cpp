/*
 * Opening by name and paging both end in show(), which plays the old panel out, moves the index,
 * then activates the new panel and plays it in. Nothing here switches a panel off. Empty panel
 * references and missing animation states are passed over, so the index can change with nothing to
 * play.
 */
#include "kits/menu/MenuPanelManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace kits {

void MenuPanel::describe(engine::TypeInfo<MenuPanel>& t) {
    t.field("panelName", &MenuPanel::panelName).field("panelObject", &MenuPanel::panelObject);
}

void MenuPanelManager::onFirstFrame() {
    // An empty list would give std::clamp an upper bound of -1, below its lower bound, which is
    // undefined behaviour.
    if (panels.empty()) return;
    // With three panels, a stored index of 7 becomes 2 and -1 becomes 0.
    currentPanelIndex = std::clamp(currentPanelIndex, 0, int(panels.size()) - 1);
    if (engine::SceneObject* p = panels[size_t(currentPanelIndex)].panelObject.get()) p->setActive(true);
    play(currentPanelIndex, kPanelIn);
}

void MenuPanelManager::OpenPanel(const std::string& name) {
    // When names repeat, the first match in list order is opened.
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].panelName == name) return show(int(i));
    engine().log().error("menu has no panel \"" + name + "\" (" + describeSelf() + ")");
}

void MenuPanelManager::NextPage() {
    // Paging stops at the last panel instead of wrapping round.
    if (currentPanelIndex + 1 < int(panels.size())) show(currentPanelIndex + 1);
}

void MenuPanelManager::PrevPage() {
    if (currentPanelIndex > 0) show(currentPanelIndex - 1);
}

void MenuPanelManager::show(int index) {
    // Opening the current panel again must not play it out and back in.
    if (index == currentPanelIndex) return;
    play(currentPanelIndex, kPanelOut);
    currentPanelIndex = index;
    if (engine::SceneObject* p = panels[size_t(index)].panelObject.get()) p->setActive(true);
    play(index, kPanelIn);
}

void MenuPanelManager::play(int index, const std::string& state) {
    // show() passes currentPanelIndex, a public field that can be out of range until onFirstFrame
    // clamps it.
    if (index < 0 || index >= int(panels.size())) return;
    engine::SceneObject* p = panels[size_t(index)].panelObject.get();
    if (!p) return;
    if (auto* a = p->getComponent<engine::Animator>(); a && a->findState(state)) a->play(state);
}

void MenuPanelManager::describe(engine::TypeInfo<MenuPanelManager>& t) {
    t.field("panels", &MenuPanelManager::panels)
        .field("currentPanelIndex", &MenuPanelManager::currentPanelIndex)
        .method("OpenPanel", &MenuPanelManager::OpenPanel)
        .method("NextPage", &MenuPanelManager::NextPage)
        .method("PrevPage", &MenuPanelManager::PrevPage);
}

}  // namespace kits
