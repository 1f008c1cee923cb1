/*
 * Checks that a described type can be used by name alone: its fields read and written as text, its
 * methods called with converted arguments, and its callbacks bound from scene data. Field access
 * goes through the TypeDescriptor, method calls through the engine, and callbacks through
 * SceneLoader and invoke(). Arguments that do not fit are logged in a direct call but refuse the
 * whole scene when they stand in a binding.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/CallbackList.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Text.h"

using namespace engine;
using probe::journal;
using probe::Probe;

namespace {

struct WithCallbacks : Component {
    CallbackList onUse;
    std::vector<int> numbers;
    LayerMask mask;
    static void describe(TypeInfo<WithCallbacks>& t) {
        t.field("onUse", &WithCallbacks::onUse).field("numbers", &WithCallbacks::numbers).field("mask", &WithCallbacks::mask);
    }
};

struct Reflection : ::testing::Test, probe::Fixture {
    // Members are built before this body runs, so the type joins the registry after the engine has
    // been given it, but before any test loads a scene.
    Reflection() { types.add<WithCallbacks>("WithCallbacks"); }
    Engine e{types};
};

TEST_F(Reflection, FieldsInDeclarationOrderReadAndWrittenAsText) {
    const TypeDescriptor* d = types.find("Probe");
    ASSERT_NE(d, nullptr);
    std::vector<std::string> names;
    for (auto& f : d->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"tag", "value", "speed", "failInFrame", "other", "peer"}));
    // A bare probe outside any engine will do, because parse and text work on the pointer they are
    // handed.
    Probe p;
    EXPECT_TRUE(d->field("speed")->parse(&p, "6.5"));
    EXPECT_EQ(d->field("speed")->text(&p), "6.5");
    EXPECT_FALSE(d->field("value")->parse(&p, "6.5")) << "an int field refuses a fraction";
    EXPECT_TRUE(d->field("failInFrame")->parse(&p, "True"));
    EXPECT_EQ(d->field("failInFrame")->text(&p), "True");
    EXPECT_EQ(d->field("other")->text(&p), "null");
}

TEST_F(Reflection, MethodsAreCalledByNameWithConvertedArguments) {
    auto& o = e.createObject("O");
    auto& p = o.addComponent<Probe>();
    p.tag = "p";
    LogCapture log(e.log());
    EXPECT_TRUE(e.callMethod(o, "Add", Arg{std::string("5")}));
    // The text "5" and the number 3 both reach the int parameter, which makes 8.
    EXPECT_TRUE(e.callMethod(o, "Add", Arg{3}));
    EXPECT_EQ(p.value, 8);
    // An empty Arg becomes an empty string for a text parameter, and nothing is logged about it.
    EXPECT_TRUE(e.callMethod(o, "Say", Arg{}));
    EXPECT_EQ(journal().back(), "p.Say:");
    EXPECT_TRUE(log.lines().empty());
    e.callMethod(o, "Add", Arg{std::string("five")});
    EXPECT_FALSE(e.callMethod(o, "Missing", Arg{}));
    EXPECT_EQ(log.lines().size(), 2u) << "a bad argument and an unknown method are both logged";
    // Still 8: the text "five" could not be converted, so Add did not run.
    EXPECT_EQ(p.value, 8);
}

TEST_F(Reflection, CallbackListsBoundInSceneData) {
    // The bindings show three forms: a method found without naming a component, one with the
    // component named, and SetActive, which Probe does not describe and which acts on the object
    // itself. The mask lists layer numbers, so [0, 9] holds layers 0 and 9.
    auto staged = SceneLoader(e).readText(R"([
        {"name": "Key", "components": [{"type": "Probe", "tag": "key"}]},
        {"name": "Button", "components": [{"type": "WithCallbacks", "numbers": [1, 2, 3], "mask": [0, 9],
          "onUse": [{"target": "Key", "method": "Toggle", "arg": true},
                    {"target": "Key", "component": "Probe", "method": "Ping"},
                    {"target": "Key", "method": "SetActive", "arg": false}]}]}])", "test");
    SceneLoader(e).goLive(staged);
    auto* w = e.findPath("Button")->getComponent<WithCallbacks>();
    EXPECT_EQ(w->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(w->mask.contains(9));
    EXPECT_FALSE(w->mask.contains(1));
    // The calls happen right here, in list order. No frame has run, so the journal holds no hooks
    // beside them.
    w->onUse.invoke();
    EXPECT_EQ(journal(), (std::vector<std::string>{"key.Toggle:1", "key.Ping"}));
    EXPECT_FALSE(e.findPath("Key")->activeSelf());

    // Object K and method Add both exist, so the text "x" for an int parameter is the only thing
    // that can be refused.
    EXPECT_THROW(SceneLoader(e).readText(R"([{"name": "K", "components": [{"type": "Probe"}]},
        {"components": [{"type": "WithCallbacks", "onUse": [{"target": "K", "method": "Add", "arg": "x"}]}]}])", "t"),
                 SceneError) << "a binding whose argument does not fit is refused at load";
}

TEST(TextForms, DefaultTextOfValues) {
    EXPECT_EQ(toText(true), "True");
    EXPECT_EQ(toText(false), "False");
    EXPECT_EQ(toText(6.5f), "6.5");
    EXPECT_EQ(toText(0.0f), "0");
    EXPECT_EQ(toText(-3.25f), "-3.25");
    // 6.8 has no exact binary form; the text must still come out short, without the digits of the
    // rounding error.
    EXPECT_EQ(toText(6.8f), "6.8");
    EXPECT_EQ(toText(-7), "-7");
}

}  // namespace
