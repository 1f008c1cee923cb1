// Two tiers of failure inside a step: bad content and a failing host are logged and survived;
// a fault of our own code (a broken invariant) is logged too, but fails the frame, so a test or
// the runner goes red, unless the engine was told to survive it (a phone).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "Probe.h"
#include "engine/core/Arg.h"
#include "engine/host/HostBridge.h"

using namespace engine;
using probe::journal;

namespace {

// Throws what the test gives it, in its frame or from a bindable method.
struct Thrower : Component {
    // Shared by all instances, because the engine creates the component and a test sets the fault
    // from outside. The fixture empties it at the end, so that no fault leaks into the next test.
    static inline std::function<void()> fault;
    static void describe(TypeInfo<Thrower>& t) { t.method("Fail", &Thrower::Fail); }
    void onFrame() override {
        journal().push_back("thrower.frame");
        // The journal entry comes first, so a step that throws still leaves its trace.
        if (fault) fault();
    }
    void Fail() {
        if (fault) fault();
    }
};

struct Faults : ::testing::Test, probe::Fixture {
    Faults() { types.add<Thrower>("Thrower"); }
    ~Faults() override { Thrower::fault = nullptr; }
};

// ours says which tier the fault belongs to: true must fail the frame, false must only be logged.
struct Case {
    const char* what;
    std::function<void()> fault;
    bool ours;
};

// The last two throw exceptions that do not derive from std::logic_error, so sorting by that class
// alone would put them in the wrong tier.
const Case kCases[] = {
    {"a missing reference", [] { throw MissingReference("Target is gone"); }, false},
    {"a failing host call", [] { throw HostCallFailed("no host bridge for getGGtype"); }, false},
    {"an argument from content", [] { (void)convertArg(Arg{std::string("abc")}, ArgKind::Int); }, false},
    {"a logic error", [] { throw std::logic_error("list walked while changed"); }, true},
    {"an index out of range", [] { (void)std::vector<int>{}.at(3); }, true},
    {"an empty optional", [] { (void)std::optional<int>{}.value(); }, true},
    {"an empty function", [] { std::function<void()>{}(); }, true},
};

TEST_F(Faults, OnlyOurOwnFaultsFailTheFrameAndTheFrameStillFinishes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Engine e{types};
        e.createObject("Bad").addComponent<Thrower>();
        // This second object's journal entry shows that the frame went on past the one that threw.
        e.createObject("After").addComponent<probe::Probe>().tag = "after";
        LogCapture log(e.log());
        Thrower::fault = c.fault;
        journal().clear();
        if (c.ours) {
            // The exception leaves runFrame() only once the remaining steps have run, as the
            // journal check below confirms.
            EXPECT_THROW(e.runFrame(0.02), ProgrammingFault);
        } else {
            EXPECT_NO_THROW(e.runFrame(0.02));
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find("Thrower on Bad: onFrame failed"), std::string::npos) << log.lines()[0].text;
        // The words "programming fault" must be there for our own faults and absent for the
        // others.
        EXPECT_EQ(log.lines()[0].text.find("programming fault") != std::string::npos, c.ours) << log.lines()[0].text;
        EXPECT_NE(std::find(journal().begin(), journal().end(), "after.frame"), journal().end())
            << "the rest of the frame runs";

        Thrower::fault = nullptr;
        EXPECT_NO_THROW(e.runFrame(0.02)) << "the fault is reported once";
    }
}

TEST_F(Faults, BetweenFramesOurOwnFaultThrowsAtOnce) {
    Engine e{types};
    auto& bad = e.createObject("Bad");
    bad.addComponent<Thrower>();
    // Runs while no fault is set, so the object is fully created before its method is called.
    e.runFrame(0.02);
    LogCapture log(e.log());
    Thrower::fault = [] { throw std::logic_error("broken"); };
    // Outside a frame there is nothing left to finish, so the fault comes straight out of
    // callMethod().
    EXPECT_THROW(e.callMethod(bad, "Fail", Arg{}), ProgrammingFault);
    Thrower::fault = [] { throw MissingReference("gone"); };
    // True although the method threw: the call reached it, and the failure went to the log.
    EXPECT_TRUE(e.callMethod(bad, "Fail", Arg{}));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(Faults, APhoneLogsOurOwnFaultAndPlaysOn) {
    EngineConfig phone;
    phone.survivesProgrammingFaults = true;
    Engine e{types, phone};
    e.createObject("Bad").addComponent<Thrower>();
    LogCapture log(e.log());
    Thrower::fault = [] { throw std::logic_error("broken"); };
    EXPECT_NO_THROW(e.runFrame(0.02));
    // The fault is still set, so the component throws again and adds a second line; surviving it
    // does not switch the component off.
    EXPECT_NO_THROW(e.runFrame(0.02));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].text.find("onFrame failed: broken"), std::string::npos) << log.lines()[0].text;
}

TEST(Registry, ANameOrATypeRegisteredTwiceIsRefused) {
    TypeRegistry types;
    types.add<Thrower>("Thrower");
    // A plain try block, since the message is compared as well as the type.
    try {
        types.add<probe::Probe>("Thrower");
        FAIL() << "a second type under one name was taken";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "type \"Thrower\" is registered twice");
    }
    // The same type under a second name is refused too, and leaves no entry behind under that
    // name.
    EXPECT_THROW(types.add<Thrower>("Other"), std::logic_error);
    EXPECT_EQ(types.find("Thrower")->type, std::type_index(typeid(Thrower))) << "the first stays whole";
    EXPECT_EQ(types.find("Other"), nullptr);
}

}  // namespace
