/*
 * Checks that SceneLoader turns scene JSON into live objects, and that faulty JSON is refused with
 * the place and the expectation named. Good scenes go through readText() and then goLive(); bad
 * ones must throw a SceneError from readText() and leave the engine's objects as they were. The
 * last test asks the same of a build scene loaded by index, where the failure is logged and
 * reported by the return value.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/SceneLoader.h"

using namespace engine;
using probe::Probe;

namespace {

struct SceneFiles : ::testing::Test, probe::Fixture {
    Engine e{types};
};

TEST_F(SceneFiles, FieldsReferencesAndTransformsAreRead) {
    // Here the objects sit under an "objects" key, while the other scenes are bare lists; both
    // forms are taken. Logic refers to Peer, which stands after it, so a reference may point
    // forward.
    auto staged = SceneLoader(e).readText(R"({"objects": [
        {"name": "Canvas", "layer": 5, "active": false,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [{"name": "Panel"}]},
        {"name": "Logic", "components": [
            {"type": "Probe", "tag": "x", "value": 7, "speed": 0.25, "enabled": false,
             "other": {"ref": "Canvas/Panel"}, "peer": {"ref": "Peer"}}]},
        {"name": "Peer", "components": [{"type": "Probe", "tag": "peer"}]}]})", "inline");
    SceneLoader(e).goLive(staged);
    // Canvas is switched off in the file, and findPath() finds it all the same.
    auto* canvas = e.findPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FLOAT_EQ(canvas->transform().position().z, 3);
    EXPECT_NEAR(canvas->transform().eulerAngles().y, 90, 1e-3);
    auto* p = e.findPath("Logic")->getComponent<Probe>();
    EXPECT_EQ(p->value, 7);
    EXPECT_FLOAT_EQ(p->speed, 0.25f);
    EXPECT_FALSE(p->enabled());
    // The same kind of "ref" gives what the field's type asks for: the object itself for other,
    // and the Probe on that object for peer.
    EXPECT_EQ(p->other.get(), e.findPath("Canvas/Panel"));
    EXPECT_EQ(p->peer.get(), e.findPath("Peer")->getComponent<Probe>());
}

// One faulty scene and the error it must give. The pointer has to match exactly, and an empty one
// stands for the whole document.
struct BadCase {
    const char* what;
    const char* json;
    const char* pointer;
    const char* expected;  // a part of the "expected" text
};

class BadSceneFiles : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneFiles, AreRefusedWholeWithPointerAndExpectation) {
    const BadCase& c = GetParam();
    size_t before = 0;
    // Counted before the attempt, so that the count afterwards shows whether a refused scene left
    // objects behind.
    e.forEachObject([&](SceneObject&) { ++before; });
    try {
        auto staged = SceneLoader(e).readText(c.json, "bad.json");
        // Reached only if readText() did not throw; FAIL() then ends this case at once.
        FAIL() << c.what << ": accepted";
    } catch (const SceneError& err) {
        EXPECT_EQ(err.file, "bad.json");
        EXPECT_EQ(err.pointer, c.pointer) << c.what << ": " << err.what();
        EXPECT_NE(err.expected.find(c.expected), std::string::npos) << c.what << ": " << err.what();
    }
    size_t after = 0;
    e.forEachObject([&](SceneObject&) { ++after; });
    EXPECT_EQ(after, before) << "nothing half-loaded stays live";
}

// Pointers count from zero: "/0/components/1/value" is the value field of the second component of
// the first object. A vector of the wrong length is reported at the vector, a wrong element at its
// index. A ref that finds no object points at the "ref" key, but one whose object lacks the
// component points at the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFiles,
    ::testing::Values(
        BadCase{"not json", "[{", "", "valid JSON"},
        BadCase{"not a list", "7", "", "an array"},
        BadCase{"unknown key", R"([{"name": "A", "colour": 1}])", "/0/colour", "one of name"},
        BadCase{"unknown type", R"([{"components": [{"type": "Nope"}]}])", "/0/components/0/type", "registered component type"},
        BadCase{"unknown field", R"([{"components": [{"type": "Probe", "tagg": "x"}]}])", "/0/components/0/tagg", "a field of Probe"},
        BadCase{"wrong value type", R"([{"components": [{"type": "Probe", "value": "seven"}]}])", "/0/components/0/value", "a whole number"},
        BadCase{"float for int", R"([{"components": [{"type": "Probe", "value": 1.5}]}])", "/0/components/0/value", "a whole number"},
        BadCase{"missing ref", R"([{"components": [{"type": "Probe", "other": {"ref": "Nowhere"}}]}])", "/0/components/0/other/ref", "names none"},
        BadCase{"ref to object without the component", R"([{"name": "A"}, {"components": [{"type": "Probe", "peer": {"ref": "A"}}]}])", "/1/components/0/peer", "an object with a probe::Probe component (A has none)"},
        BadCase{"layer out of range", R"([{"layer": 40}])", "/0/layer", "0 to 31"},
        BadCase{"short vector", R"([{"transform": {"position": [1, 2]}}])", "/0/transform/position", "[x, y, z]"},
        BadCase{"vector element", R"([{"transform": {"position": [1, "two", 3]}}])", "/0/transform/position/1", "a number"},
        BadCase{"a later field of a later component", R"([{"components": [{"type": "Probe", "tag": "x"}, {"type": "Probe", "tag": "y", "value": "seven"}]}])", "/0/components/1/value", "a whole number"},
        BadCase{"deep child", R"([{"children": [{"children": [{"active": "yes"}]}]}])", "/0/children/0/children/0/active", "true or false"}));

TEST_F(SceneFiles, ABadBuildSceneLeavesTheRunningSceneAsItWas) {
    auto& o = e.createObject("Running");
    // The path must not exist, so that loading fails before there is any scene to switch to.
    e.setBuildList({"/nonexistent/scene.json"});
    LogCapture log(e.log());
    EXPECT_FALSE(e.loadSceneNow(0));
    // The same address shows that the running object was kept and not rebuilt.
    EXPECT_EQ(e.findPath("Running"), &o);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("/nonexistent/scene.json"), std::string::npos);
}

}  // namespace
