// The desktop's quit question on its own: it asks before anything ends, its buttons and keys
// answer it, and while it is up no key or pointer reaches the game.
#include <gtest/gtest.h>

#include "app/DesktopControls.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"

namespace {

using engine::platform::InputEvent;

// Builds a press by default: down is true for each kind, so a test that needs a key release clears
// it afterwards.
InputEvent event(InputEvent::Kind kind, engine::Vec2 at = {0, 0}, const char* key = "") {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    e.key = key;
    e.down = true;
    return e;
}

// Members are built in the order declared: the engine takes the registry and the controls take the
// engine, so these three must keep their order.
struct Desktop : ::testing::Test {
    engine::TypeRegistry types = [] {
        engine::TypeRegistry t;
        engine::registerCoreTypes(t);
        return t;
    }();
    engine::Engine e{types};
    app::DesktopControls d{e, nullptr};
    const engine::Vec2 screen{1280, 720};
    engine::Vec2 centre(const app::DesktopControls::Box& b) const { return {b.x + b.w / 2, b.y + b.h / 2}; }
    std::string drawnText() const { return textsOf(d, screen); }
    // Joins the text of all overlay draws. An empty result means that no text is drawn, which the
    // tests read as no question on screen.
    static std::string textsOf(const app::DesktopControls& c, engine::Vec2 screen) {
        std::vector<engine::OverlayDraw> draws;
        c.appendDraws(screen, draws);
        std::string all;
        for (const auto& x : draws) all += x.text;
        return all;
    }
};

TEST_F(Desktop, ClosingTheWindowAsksAndOnlyAYesQuits) {
    struct Case { const char* what; InputEvent answer; bool quits; };
    const Case cases[] = {
        {"the quit button", event(InputEvent::Kind::PointerDown, centre(app::DesktopControls::quitButton(screen))), true},
        {"Y", event(InputEvent::Kind::Key, {}, "Y"), true},
        {"Return", event(InputEvent::Kind::Key, {}, "Return"), true},
        {"closing again", event(InputEvent::Kind::Quit), true},
        {"the stay button", event(InputEvent::Kind::PointerDown, centre(app::DesktopControls::stayButton(screen))), false},
        {"N", event(InputEvent::Kind::Key, {}, "N"), false},
        {"Escape", event(InputEvent::Kind::Key, {}, "Escape"), false},
        {"beside the buttons", event(InputEvent::Kind::PointerDown, {10, 10}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own controls, since a yes leaves quit() true and would spoil the
        // cases after it.
        app::DesktopControls fresh(e, nullptr);
        EXPECT_EQ(textsOf(fresh, screen), "");
        EXPECT_TRUE(fresh.take(event(InputEvent::Kind::Quit), screen));
        EXPECT_TRUE(fresh.confirmOpen());
        EXPECT_FALSE(fresh.quit()) << "asked, not gone";
        EXPECT_NE(textsOf(fresh, screen).find("Quit the game?"), std::string::npos);
        EXPECT_TRUE(fresh.take(c.answer, screen)) << "the game beneath sees none of it";
        EXPECT_EQ(fresh.quit(), c.quits);
        // The press at (10, 10) hits neither button: it is taken, yet answers nothing, so the
        // question stays.
        const bool stillAsking = !c.quits && std::string(c.what) == "beside the buttons";
        // The question also counts as open after a yes. With "Y", quits is true and confirmOpen()
        // must be true; with "N", both are false; beside the buttons, quits is false but the
        // question is open. So confirmOpen() alone does not tell whether an answer came.
        EXPECT_EQ(fresh.confirmOpen(), c.quits || stillAsking);
    }
}

TEST_F(Desktop, KeysOtherThanTheAnswersDoNotReachTheGameWhileItAsks) {
    d.take(event(InputEvent::Kind::Quit), screen);
    // W is neither a yes nor a no: the press is swallowed and the question remains, which the last
    // check of this test confirms by its text.
    EXPECT_TRUE(d.take(event(InputEvent::Kind::Key, {}, "W"), screen));
    InputEvent up = event(InputEvent::Kind::Key, {}, "W");
    up.down = false;
    EXPECT_FALSE(d.take(up, screen)) << "a release still reaches the game, so no key stays held";
    EXPECT_FALSE(d.mouseLooks()) << "the pointer is free while it asks";
    EXPECT_FALSE(drawnText().empty());
}

}  // namespace
