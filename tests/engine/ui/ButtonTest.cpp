/*
 * Checks that a button's press, release and click events run the bindings a scene gives them. The
 * fixture registers a counting component, loads a scene whose button is bound to it, runs one
 * frame and looks up both components; the tests then call the button directly and read the counts.
 * They cover the separation of the three events, the states in which a button must stay silent,
 * and a binding whose target is gone.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Counts the calls that button bindings make on it.
class Counter : public Component {
public:
    int presses = 0, releases = 0, clicks = 0;
    std::string last;
    void Pressed() { ++presses; }
    void Released() { ++releases; }
    void Clicked(const std::string& s) { ++clicks; last = s; }
    // The scene's bindings name these methods by the strings registered here, so a renamed string
    // must also change in kScene.
    static void describe(TypeInfo<Counter>& t) {
        t.field("presses", &Counter::presses)
            .method("Pressed", &Counter::Pressed)
            .method("Released", &Counter::Released)
            .method("Clicked", &Counter::Clicked);
    }
};

// Only onClick names a component; the other bindings give target and method alone.
const char* kScene = R"([
  {"name": "Target", "components": [{"type": "Counter"}]},
  {"name": "Other"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Button",
      "onPress": [{"target": "Target", "method": "Pressed"}],
      "onRelease": [{"target": "Target", "method": "Released"}, {"target": "Other", "method": "SetActive", "arg": false}],
      "onClick": [{"target": "Target", "component": "Counter", "method": "Clicked", "arg": "go"}]}]}]}])";

class ButtonEvents : public ::testing::Test {
protected:
    UiWorld w;
    Counter* counter = nullptr;
    Button* button = nullptr;
    void SetUp() override {
        // Counter has to be registered before load(), because the scene names it as a component
        // type.
        w.with<Counter>("Counter").start();
        w.load(kScene);
        w.e->runFrame(1.0 / 60);
        counter = w.e->findPath("Target")->getComponent<Counter>();
        button = w.e->findPath("Canvas/Play")->getComponent<Button>();
        ASSERT_TRUE(counter && button);
    }
};

}  // namespace

TEST_F(ButtonEvents, EachEventRunsItsOwnBindingsInOrder) {
    button->press();
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(counter->releases, 0);
    EXPECT_TRUE(w.e->findPath("Other")->activeSelf());
    button->release();
    EXPECT_EQ(counter->releases, 1);
    EXPECT_FALSE(w.e->findPath("Other")->activeSelf());
    EXPECT_EQ(counter->clicks, 0);
    button->click();
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->last, "go");
    // One tap counts as a press, a release and a click, taking each counter from 1 to 2.
    button->tap();
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(counter->releases, 2);
    EXPECT_EQ(counter->clicks, 2);
    // Bindable by name, as scenarios and other bindings reach it.
    EXPECT_TRUE(w.e->callMethod(button->object(), "click", Arg{}));
    EXPECT_EQ(counter->clicks, 3);
}

TEST_F(ButtonEvents, AButtonThatCannotBeUsedIgnoresEvents) {
    struct Case { const char* what; bool interactable, enabled, selfActive, parentActive; };
    const Case cases[] = {
        {"not interactable", false, true, true, true},
        {"disabled", true, false, true, true},
        {"object inactive", true, true, false, true},
        {"canvas inactive", true, true, true, false},
    };
    SceneObject& canvas = *w.e->findPath("Canvas");
    for (const Case& c : cases) {
        button->interactable = c.interactable;
        button->setEnabled(c.enabled);
        button->object().setActive(c.selfActive);
        canvas.setActive(c.parentActive);
        button->tap();
        // The counters are not reset between cases, so the sum must stay 0 through all four.
        EXPECT_EQ(counter->presses + counter->releases + counter->clicks, 0) << c.what;
        // Each case sets all four states itself; putting them back matters after the last one,
        // since press() below expects a usable button.
        button->interactable = true;
        button->setEnabled(true);
        button->object().setActive(true);
        canvas.setActive(true);
    }
    button->press();
    EXPECT_EQ(counter->presses, 1) << "usable again";
}

TEST_F(ButtonEvents, ADestroyedTargetIsLoggedAndDoesNotCrash) {
    LogCapture log(w.e->log());
    w.e->destroy(*w.e->findPath("Target"));
    w.e->runFrame(1.0 / 60);
    button->press();
    button->click();
    // One line for each event called: press and click have one binding each, both to the destroyed
    // Target.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("Canvas/Play"), std::string::npos) << log.lines()[0].text;
}
