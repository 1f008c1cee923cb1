#include "app/DesktopControls.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/controls/TouchPad.h"
#include "localisation/LanguageManager.h"
#include "sdk/ADManager.h"

namespace app {

using engine::Vec2;
using Kind = engine::platform::InputEvent::Kind;

namespace {
// The question in the build's language, as every text a player sees: through the translation
// table's rows, so the game's font holds its characters too.
struct QuitTexts {
    std::string question, quit, stay;
};
std::string shown(const char* english) {
    if (!sdk::ADManager::_instance || !loc::LanguageManager::_instance) return english;
    return loc::LanguageManager::getLanguageText(english);
}
QuitTexts quitTexts() { return {shown("Quit the game?"), shown("Quit (Y)"), shown("Keep playing (N)")}; }

engine::Button* usableButton(engine::Engine& e, const char* path) {
    engine::SceneObject* o = e.findPath(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    return b && b->acceptsInput() ? b : nullptr;
}
}  // namespace

bool DesktopControls::click(const char* path) {
    engine::Button* b = usableButton(engine_, path);
    if (!b) return false;
    b->press();
    b->release();
    b->click();
    return true;
}

bool DesktopControls::mouseLooks() const {
    if (confirm_ || (overlay_ && overlay_->blocksInput())) return false;
    auto* pad = engine_.findFirst<kits::TouchPad>();
    if (!pad || !pad->isActiveAndEnabled()) return false;
    // Panels usually hide the controls; one shown over them still needs the pointer for its
    // buttons: any usable button outside the on-screen controls lets the mouse go.
    const engine::SceneObject* controls = pad->object().parent();
    for (engine::Button* b : engine_.findAll<engine::Button>()) {
        if (!b->acceptsInput()) continue;
        bool onControls = false;
        for (const engine::SceneObject* o = &b->object(); o && !onControls; o = o->parent()) onControls = o == controls;
        if (!onControls) return false;
    }
    return true;
}

void DesktopControls::captureFor(engine::platform::Window& window) {
    const bool want = mouseLooks();
    if (want != captured_) window.setRelativeMouse(want);
    captured_ = want;
}

void DesktopControls::escape() {
    if (confirm_) {
        confirm_ = false;
        return;
    }
    engine::SceneObject* menu = engine_.findPath(kPauseMenu);
    if (menu && menu->activeInHierarchy()) {
        click(kResumeButton);
        return;
    }
    if (click(kPauseButton)) return;
    // Nothing to pause (a start panel, an outcome): Escape is the way out.
    askToQuit();
}

void DesktopControls::askToQuit() {
    if (confirm_) {
        quit_ = true;  // asked twice (the window closed again): go
        return;
    }
    click(kPauseButton);  // the game waits under the question
    confirm_ = true;
}

bool DesktopControls::take(const engine::platform::InputEvent& e, Vec2 screen) {
    switch (e.kind) {
        case Kind::Quit: askToQuit(); return true;
        case Kind::Key:
            // Releases always reach the game, so no key stays held behind the question.
            if (!e.down || e.repeat) return e.key == "Escape" || (confirm_ && e.repeat);
            if (e.key == "Escape") {
                escape();
                return true;
            }
            if (!confirm_) return false;
            if (e.key == "Return" || e.key == "Y") quit_ = true;
            else if (e.key == "N") confirm_ = false;
            return true;  // no key reaches the game while it asks
        case Kind::PointerDown:
            if (confirm_) {
                if (quitButton(screen).contains(e.position)) quit_ = true;
                else if (stayButton(screen).contains(e.position)) confirm_ = false;
                return true;
            }
            return e.pointer == 0 && captured_;
        case Kind::PointerMove:
            if (confirm_) return true;
            if (e.pointer != 0 || !captured_) return false;
            if (auto* pad = engine_.findFirst<kits::TouchPad>(); pad && pad->isActiveAndEnabled())
                pad->addScriptMovement(e.motion);
            return true;
        // Releases always go on, so a press begun before the question or the capture ends.
        case Kind::PointerUp: return false;
        case Kind::Wheel: return confirm_;
        case Kind::Resized:
        case Kind::Terminate: return false;
    }
    return false;
}

DesktopControls::Box DesktopControls::quitButton(Vec2 s) { return {s.x * 0.5f - 230, s.y * 0.5f - 70, 200, 60}; }
DesktopControls::Box DesktopControls::stayButton(Vec2 s) { return {s.x * 0.5f + 30, s.y * 0.5f - 70, 200, 60}; }

void DesktopControls::appendDraws(Vec2 s, std::vector<engine::OverlayDraw>& out) const {
    if (!confirm_) return;
    using D = engine::OverlayDraw;
    auto fill = [&](float x, float y, float w, float h, engine::Color c) {
        D d;
        d.x = x, d.y = y, d.w = w, d.h = h, d.color = c;
        out.push_back(d);
    };
    auto text = [&](const Box& b, const std::string& t, int size) {
        D d;
        d.kind = D::Kind::Text;
        d.x = b.x, d.y = b.y, d.w = b.w, d.h = b.h, d.text = t, d.size = size;
        out.push_back(d);
    };
    const QuitTexts words = quitTexts();
    fill(0, 0, s.x, s.y, {0, 0, 0, 0.6f});
    fill(s.x * 0.5f - 260, s.y * 0.5f - 100, 520, 220, {0.08f, 0.08f, 0.1f, 0.95f});
    text({s.x * 0.5f - 260, s.y * 0.5f + 20, 520, 80}, words.question, 36);
    const Box q = quitButton(s), k = stayButton(s);
    fill(q.x, q.y, q.w, q.h, {0.45f, 0.1f, 0.1f, 1});
    fill(k.x, k.y, k.w, k.h, {0.2f, 0.2f, 0.25f, 1});
    text(q, words.quit, 26);
    text(k, words.stay, 26);
}

void DesktopControls::labelInteract() {
    engine::SceneObject* button = engine_.findPath(kInteractButton);
    if (!button || engine_.findPath(std::string(kInteractButton) + "/Key")) return;
    engine::SceneObject& key = engine_.createObject("Key", button);
    // A key-cap letter on the button's lower right edge, where it does not cover the icon.
    auto& rect = engine::RectTransform::ensure(key);
    rect.anchorMin = {0.68f, -0.08f};
    rect.anchorMax = {1.08f, 0.32f};
    rect.sizeDelta = {0, 0};
    auto& t = key.addComponent<engine::Text>();
    t.text.assign(1, 'E');  // not = "E": GCC 12 takes that inlined copy for an overlap (-Wrestrict)
    t.fontSize = 40;
    t.color = {1, 0.82f, 0.4f, 1};
    t.alignment = engine::TextAlignment::MiddleCenter;
    t.raycastTarget = false;
}

}  // namespace app
