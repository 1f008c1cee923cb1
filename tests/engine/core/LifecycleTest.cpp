#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "engine/core/SceneLoader.h"

using namespace engine;
using probe::journal;
using probe::Probe;

namespace {

struct Lifecycle : ::testing::Test, probe::Fixture {
    Engine e{types};
    SceneObject& make(const std::string& name, const std::string& tag, SceneObject* parent = nullptr) {
        auto& o = e.createObject(name, parent);
        o.addComponent<Probe>().tag = tag;
        return o;
    }
    int indexOf(const std::string& s) {
        auto it = std::find(journal().begin(), journal().end(), s);
        return it == journal().end() ? -1 : int(it - journal().begin());
    }
};

TEST_F(Lifecycle, EveryCreationStepOfASceneRunsBeforeAnyFirstFrame) {
    auto staged = SceneLoader(e).readText(R"([
        {"name": "A", "components": [{"type": "Probe", "tag": "a"}]},
        {"name": "B", "components": [{"type": "Probe", "tag": "b"}],
         "children": [{"name": "C", "components": [{"type": "Probe", "tag": "c"}]}]}])", "test");
    SceneLoader(e).goLive(staged);
    e.runFrame(0.02);
    std::vector<std::string> want = {"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable",
                                     "a.first",  "b.first",  "c.first",  "a.frame",  "b.frame",  "c.frame"};
    EXPECT_EQ(journal(), want);
}

TEST_F(Lifecycle, ObjectStartingSwitchedOffIsCreatedWhenFirstSwitchedOn) {
    auto& parent = make("P", "p");
    auto& child = make("C", "c", &parent);
    parent.setActive(false);
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_EQ(indexOf("c.create"), -1);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy()) << "activity changes at once; only hooks wait for the frame";
    e.runFrame(0.02);
    EXPECT_GE(indexOf("c.create"), 0);
    EXPECT_LT(indexOf("c.create"), indexOf("c.enable"));
    EXPECT_LT(indexOf("c.enable"), indexOf("c.first"));
}

TEST_F(Lifecycle, EnableAndDisableFollowActivityAndTheSwitch) {
    auto& o = make("O", "o");
    auto* p = o.getComponent<Probe>();
    e.runFrame(0.02);
    journal().clear();

    p->setEnabled(false);
    e.runFrame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.disable"})) << "a disabled behaviour gets no frame";

    p->setEnabled(true);
    o.setActive(false);
    e.runFrame(0.02);
    EXPECT_TRUE(journal().size() == 1) << "enabled again but its object is off: still no enable";

    journal().clear();
    o.setActive(true);
    e.runFrame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.enable", "o.frame"}));

    journal().clear();
    o.setActive(false);
    o.setActive(true);  // off and on within one frame: nothing to tell
    e.runFrame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.frame"}));
}

TEST_F(Lifecycle, ExecutionOrderIsByTypeThenCreation) {
    make("A", "a");
    e.createObject("E").addComponent<probe::Early>();
    make("B", "b");
    e.runFrame(0.02);
    EXPECT_EQ(probe::only(".frame"), (std::vector<std::string>{"early.frame", "a.frame", "b.frame"}));
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsInTheNext) {
    struct Spawner : Component {
        static void describe(TypeInfo<Spawner>&) {}
        void onFrame() override {
            if (done) return;
            done = true;
            engine().createObject("New").addComponent<Probe>().tag = "new";
        }
        bool done = false;
    };
    types.add<Spawner>("Spawner");
    e.createObject("S").addComponent<Spawner>();
    e.runFrame(0.02);
    EXPECT_TRUE(journal().empty());
    e.runFrame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"new.create", "new.enable", "new.first", "new.frame"}));
}

TEST_F(Lifecycle, DestructionHappensAtTheEndOfTheFrame) {
    auto& o = make("O", "o");
    e.runFrame(0.02);
    journal().clear();
    Ref<SceneObject> handle = &o;
    e.destroy(o);
    EXPECT_EQ(e.findPath("O"), nullptr) << "a marked object is no longer found";
    EXPECT_TRUE(handle) << "but it is freed only at the end of the frame";
    e.runFrame(0.02);
    EXPECT_FALSE(handle);

    // The same for an object below a live parent, found by its path.
    auto& parent = e.createObject("Parent");
    auto& child = e.createObject("Child", &parent);
    e.destroy(child);
    EXPECT_EQ(e.findPath("Parent/Child"), nullptr);
    EXPECT_EQ(parent.find("Child"), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.disable", "o.destroy"}));
    EXPECT_EQ(e.findPath("O"), nullptr);
}

TEST_F(Lifecycle, SurvivorsKeepLivingAcrossLoadsAndTheRestIsDestroyed) {
    auto dir = ::testing::TempDir();
    std::string file = dir + "/lifecycle_scene.json";
    FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(R"([{"name": "Fresh", "components": [{"type": "Probe", "tag": "fresh"}]}])", f);
    std::fclose(f);
    e.setBuildList({file});

    auto& keep = make("Keeper", "keep");
    auto& child = make("Child", "child", &keep);
    make("Gone", "gone");
    child.surviveLoads();  // not a root: becomes one
    e.runFrame(0.02);
    journal().clear();

    ASSERT_TRUE(e.loadSceneNow(0));
    EXPECT_EQ(e.findPath("Child"), &child);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(e.findPath("Keeper"), nullptr);
    EXPECT_EQ(e.findPath("Gone"), nullptr);
    EXPECT_NE(e.findPath("Fresh"), nullptr);
    EXPECT_GE(indexOf("gone.destroy"), 0);
    EXPECT_EQ(indexOf("child.destroy"), -1);
    EXPECT_EQ(e.currentScene(), 0);
}

TEST_F(Lifecycle, AMissingReferenceEndsOnlyItsStep) {
    auto& target = e.createObject("Target");
    auto& o = make("O", "o");
    auto* p = o.getComponent<Probe>();
    p->other = &target;
    p->failInFrame = true;
    make("After", "after");
    LogCapture log(e.log());
    e.runFrame(0.02);
    EXPECT_TRUE(log.lines().empty());

    e.destroy(target);
    e.runFrame(0.02);
    journal().clear();
    e.runFrame(0.02);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("Probe on O"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("onFrame"), std::string::npos);
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.frame", "after.frame"})) << "the next behaviour still runs";
    e.runFrame(0.02);
    EXPECT_EQ(log.lines().size(), 2u) << "and every later frame runs normally";
}

}  // namespace
