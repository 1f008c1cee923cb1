/*
 * Runs an engine frame by frame and compares the hooks Probe writes to the journal with the order
 * they must come in. Activity changes at once, but its hooks wait for runFrame(), which goes
 * through creation steps, host messages, first frames, frames and finally destruction. Several
 * tests run a settling frame and clear the journal, so that only the change under test is left in
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

#include "Probe.h"
#include "engine/core/SceneLoader.h"

using namespace engine;
using probe::journal;
using probe::Probe;

namespace {

struct Lifecycle : ::testing::Test, probe::Fixture {
    Engine e{types};
    // The tag is set after the component is added. That is early enough because onCreate waits for
    // the next frame, so even the first journal entry carries it.
    SceneObject& make(const std::string& name, const std::string& tag, SceneObject* parent = nullptr) {
        auto& o = e.createObject(name, parent);
        o.addComponent<Probe>().tag = tag;
        return o;
    }
    // Gives the first position of an entry, or -1 when it is absent. Since -1 is less than any
    // real position, a test of order must also check that the earlier entry exists.
    int indexOf(const std::string& s) {
        auto it = std::find(journal().begin(), journal().end(), s);
        return it == journal().end() ? -1 : int(it - journal().begin());
    }
};

TEST_F(Lifecycle, EveryCreationStepOfASceneRunsBeforeAnyFirstFrame) {
    // readText() only stages the objects; goLive() puts them into the engine, and the hooks then
    // run in the next frame.
    auto staged = SceneLoader(e).readText(R"([
        {"name": "A", "components": [{"type": "Probe", "tag": "a"}]},
        {"name": "B", "components": [{"type": "Probe", "tag": "b"}],
         "children": [{"name": "C", "components": [{"type": "Probe", "tag": "c"}]}]}])", "test");
    SceneLoader(e).goLive(staged);
    e.runFrame(0.02);
    // Create and enable come as a pair for each behaviour, parent before child. First frames start
    // only after the last pair, and ordinary frames only after the last first frame.
    std::vector<std::string> want = {"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable",
                                     "a.first",  "b.first",  "c.first",  "a.frame",  "b.frame",  "c.frame"};
    EXPECT_EQ(journal(), want);
}

TEST_F(Lifecycle, ObjectStartingSwitchedOffIsCreatedWhenFirstSwitchedOn) {
    auto& parent = make("P", "p");
    auto& child = make("C", "c", &parent);
    // The parent goes off before any frame has run, so neither behaviour has had its creation
    // step. The child keeps its own switch on and is inactive only through the parent.
    parent.setActive(false);
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_EQ(indexOf("c.create"), -1);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy()) << "activity changes at once; only hooks wait for the frame";
    e.runFrame(0.02);
    // This check must come with the next one: a missing "c.create" would give -1 and pass the
    // less-than.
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

    // The behaviour is already disabled, so switching its object off brings no second disable.
    o.setActive(false);
    p->setEnabled(true);
    e.runFrame(0.02);
    // The journal was not cleared, so its one entry is still the "o.disable" from above.
    EXPECT_TRUE(journal().size() == 1) << "enabled again but its object is off: still no enable";

    journal().clear();
    o.setActive(true);
    e.runFrame(0.02);
    // Create and first-frame hooks come once in a behaviour's life, so coming back brings only
    // enable and frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.enable", "o.frame"}));

}

// Every change of "active and enabled" made within one frame reaches the behaviour at the
// next creation steps, in the order it was made.
TEST_F(Lifecycle, EveryChangeWithinAFrameIsDeliveredInOrder) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(SceneObject& parent, SceneObject& o, Probe& p)> change;
        Steps want;
    };
    // What counts is each change of "object active and behaviour enabled" taken together. In the
    // case of the second switch-off, the parent going off gives "o.disable", the behaviour's own
    // switch then changes nothing, and the parent's return finds it still disabled, so no enable
    // follows and no frame is run.
    const Case cases[] = {
        {"object off and on", [](auto&, auto& o, auto&) { o.setActive(false); o.setActive(true); },
         {"o.disable", "o.enable", "o.frame"}},
        {"switch off and on", [](auto&, auto&, auto& p) { p.setEnabled(false); p.setEnabled(true); },
         {"o.disable", "o.enable", "o.frame"}},
        {"parent off and on", [](auto& parent, auto&, auto&) { parent.setActive(false); parent.setActive(true); },
         {"o.disable", "o.enable", "o.frame"}},
        {"twice off and on",
         [](auto&, auto& o, auto&) { o.setActive(false); o.setActive(true); o.setActive(false); o.setActive(true); },
         {"o.disable", "o.enable", "o.disable", "o.enable", "o.frame"}},
        {"off, on, off", [](auto&, auto& o, auto&) { o.setActive(false); o.setActive(true); o.setActive(false); },
         {"o.disable", "o.enable", "o.disable"}},
        {"a second switch-off of what is already off tells nothing",
         [](auto& parent, auto&, auto& p) { parent.setActive(false); p.setEnabled(false); parent.setActive(true); },
         {"o.disable"}},
        {"switched off below an inactive parent, on again once the parent is back",
         [](auto& parent, auto&, auto& p) { parent.setActive(false); p.setEnabled(false); parent.setActive(true); p.setEnabled(true); },
         {"o.disable", "o.enable", "o.frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own parent, and destroying that parent at the end of the round takes
        // the child along, so no earlier probe writes into the next case.
        auto& parent = e.createObject(std::string("P ") + c.what);
        auto& o = make("O", "o", &parent);
        // Takes the probe through its creation step first; changes made before that are not
        // delivered one by one.
        e.runFrame(0.02);
        journal().clear();
        c.change(parent, o, *o.getComponent<Probe>());
        EXPECT_TRUE(journal().empty()) << "hooks wait for the frame";
        e.runFrame(0.02);
        EXPECT_EQ(journal(), c.want);
        e.destroy(parent);
        e.runFrame(0.02);
    }
}

TEST_F(Lifecycle, BeforeItsCreationStepOnlyTheStateThenCounts) {
    auto& off = make("Off", "off");
    off.setActive(false);  // made and switched off at once: created when first switched on
    // Switched off and on before its creation step, so the journal shows no disable for it, just
    // the one enable that follows create.
    auto& flicker = make("Flicker", "flicker");
    flicker.setActive(false);
    flicker.setActive(true);
    e.runFrame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"flicker.create", "flicker.enable", "flicker.first", "flicker.frame"}));
    journal().clear();
    off.setActive(true);
    e.runFrame(0.02);
    // "off" was made first, so its frame comes before that of "flicker" although it was switched
    // on later.
    EXPECT_EQ(journal(), (std::vector<std::string>{"off.create", "off.enable", "off.first", "off.frame", "flicker.frame"}));
}

TEST_F(Lifecycle, ChangesMadeByACreationStepAreDeliveredInTheSameFrame) {
    // A behaviour whose enable switches a panel off and on again: the panel hears both.
    struct Refresher : Component {
        Ref<SceneObject> panel;
        static void describe(TypeInfo<Refresher>&) {}
        // This runs within the creation steps of a frame, so the two changes it makes have to be
        // picked up before those steps end.
        void onEnable() override {
            panel->setActive(false);
            panel->setActive(true);
        }
    };
    types.add<Refresher>("Refresher");
    auto& panel = make("Panel", "panel");
    e.runFrame(0.02);
    journal().clear();
    // The reference is filled in before the next frame, and so before onEnable uses it.
    e.createObject("R").addComponent<Refresher>().panel = &panel;
    e.runFrame(0.02);
    // The panel still gets its frame at the end, because both changes were delivered before the
    // frame hooks began.
    EXPECT_EQ(journal(), (std::vector<std::string>{"panel.disable", "panel.enable", "panel.frame"}));
}

TEST_F(Lifecycle, AHostMessageBeforeTheFirstFrameArrivesAfterTheCreationSteps) {
    make("Receiver", "r");
    e.messages().post({"Receiver", "Ping", ""});
    e.runFrame(0.02);
    // The message lands between the enable and first-frame hooks: the receiver is already created,
    // but has not yet had its first frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.create", "r.enable", "r.Ping", "r.first", "r.frame"}));
}

TEST_F(Lifecycle, ExecutionOrderIsByTypeThenCreation) {
    make("A", "a");
    e.createObject("E").addComponent<probe::Early>();
    make("B", "b");
    e.runFrame(0.02);
    // Early is created between the two probes yet runs first through its execution order of -100.
    // The probes share one type, so they keep the order of creation.
    EXPECT_EQ(probe::only(".frame"), (std::vector<std::string>{"early.frame", "a.frame", "b.frame"}));
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsInTheNext) {
    struct Spawner : Component {
        static void describe(TypeInfo<Spawner>&) {}
        // The new object is made while frame hooks are running, when this frame's creation steps
        // are over; its four hooks therefore all fall into the next frame. The flag keeps later
        // frames from making more.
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
    // No "o.frame" appears: once marked, the object gets its disable and destroy but no further
    // frame. Parent and Child carry no probe, so they write nothing here.
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.disable", "o.destroy"}));
    EXPECT_EQ(e.findPath("O"), nullptr);
}

TEST_F(Lifecycle, SurvivorsKeepLivingAcrossLoadsAndTheRestIsDestroyed) {
    auto dir = ::testing::TempDir();
    // Per process: another checkout may be running the same test.
    std::string file = dir + "/lifecycle_scene_" + std::to_string(::getpid()) + ".json";
    FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(R"([{"name": "Fresh", "components": [{"type": "Probe", "tag": "fresh"}]}])", f);
    std::fclose(f);
    // loadSceneNow(0) takes the first entry of this list.
    e.setBuildList({file});

    auto& keep = make("Keeper", "keep");
    auto& child = make("Child", "child", &keep);
    make("Gone", "gone");
    // This detaches the child from Keeper, which would otherwise take it along when the load
    // destroys it.
    child.surviveLoads();  // not a root: becomes one
    e.runFrame(0.02);
    journal().clear();

    const bool loaded = e.loadSceneNow(0);
    // The file is removed before the assertion, which leaves the test on failure and would skip
    // the clean-up.
    std::remove(file.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(e.findPath("Child"), &child);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(e.findPath("Keeper"), nullptr);
    EXPECT_EQ(e.findPath("Gone"), nullptr);
    EXPECT_NE(e.findPath("Fresh"), nullptr);
    EXPECT_GE(indexOf("gone.destroy"), 0);
    // An index of -1 means the survivor was never told to destroy itself.
    EXPECT_EQ(indexOf("child.destroy"), -1);
    EXPECT_EQ(e.currentScene(), 0);
}

TEST_F(Lifecycle, AMissingReferenceEndsOnlyItsStep) {
    auto& target = e.createObject("Target");
    auto& o = make("O", "o");
    auto* p = o.getComponent<Probe>();
    // With failInFrame set, the probe uses this reference in every frame. While the target lives
    // that succeeds, so the first frame must log nothing.
    p->other = &target;
    p->failInFrame = true;
    make("After", "after");
    LogCapture log(e.log());
    e.runFrame(0.02);
    EXPECT_TRUE(log.lines().empty());

    e.destroy(target);
    // The target is freed only at the end of this frame, so the probe's own step still finds it.
    // The next frame is the first that fails, which is why one log line is expected below.
    e.runFrame(0.02);
    journal().clear();
    e.runFrame(0.02);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("Probe on O"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("onFrame"), std::string::npos);
    // The probe notes its frame before it touches the reference, so "o.frame" is present even
    // though the step ended early.
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.frame", "after.frame"})) << "the next behaviour still runs";
    e.runFrame(0.02);
    EXPECT_EQ(log.lines().size(), 2u) << "and every later frame runs normally";
}

}  // namespace
