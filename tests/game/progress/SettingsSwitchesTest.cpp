// The options screen and the developer switches: each control sets its flag (and only that),
// through the same by-name binding that buttons use.
#include "game/progress/DevSettings.h"
#include "game/progress/OptionsControls.h"
#include "game/progress/ProgressFixture.h"

namespace gametest {
namespace {

using game::StaticNameController;

// A copy of all five static flags, compared as a whole, so a control that also changes a flag it
// should leave alone fails its case.
struct Flags {
    bool POSTPROCESS, DEV, ENEMYEXISTS, BRIGHTNESSHACK;
    float SENS;
    // Sensitivities are compared exactly, which works because 3.25 and 3 have exact floating-point
    // forms.
    bool operator==(const Flags&) const = default;
};

// The values are matched to the fields by position. Four of them are bools in a row, so a swapped
// pair would still compile; keep this order the same as in the struct.
Flags current() {
    return {StaticNameController::POSTPROCESS, StaticNameController::DEV, StaticNameController::ENEMYEXISTS,
            StaticNameController::BRIGHTNESSHACK, StaticNameController::SENS};
}

// The test library prints a failed comparison through this operator, so the message names the
// flags instead of showing raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "POSTPROCESS=" << f.POSTPROCESS << " DEV=" << f.DEV << " ENEMYEXISTS=" << f.ENEMYEXISTS
              << " BRIGHTNESSHACK=" << f.BRIGHTNESSHACK << " SENS=" << f.SENS;
}

TEST_F(ProgressTest, OptionsAndDeveloperSwitchesSetTheirFlags) {
    // ENEMYEXISTS is the one switch that starts on. The expected rows below are written as changes
    // from this state, so the test stops here if it does not hold.
    const Flags start{false, false, true, false, 0};
    ASSERT_EQ(current(), start);
    struct Case {
        const char* component;
        const char* method;
        engine::Arg arg;
        Flags expected;
        std::vector<std::string> logged;
    };
    // Flags are listed as POSTPROCESS, DEV, ENEMYEXISTS, BRIGHTNESSHACK, SENS. The options
    // controls log the value they set, with 3.0 written as "3" and a bool as "True" or "False",
    // while the developer switches log nothing.
    const std::vector<Case> cases = {
        {"OptionsControls", "SetMouseSensitivity", engine::Arg{3.25f}, {false, false, true, false, 3.25f}, {"3.25"}},
        {"OptionsControls", "SetMouseSensitivity", engine::Arg{3.0f}, {false, false, true, false, 3}, {"3"}},
        {"OptionsControls", "PostProcessingEnabler", engine::Arg{}, {true, false, true, false, 0}, {"True"}},
        {"OptionsControls", "PostProcessingDisabler", engine::Arg{}, {false, false, true, false, 0}, {"False"}},
        {"DevSettings", "DevConsoleOn", engine::Arg{}, {false, true, true, false, 0}, {}},
        {"DevSettings", "DevConsoleOff", engine::Arg{}, {false, false, true, false, 0}, {}},
        {"DevSettings", "GrimbyDisabled", engine::Arg{}, {false, false, false, false, 0}, {}},
        {"DevSettings", "GrimbyEnabled", engine::Arg{}, {false, false, true, false, 0}, {}},
        {"DevSettings", "FullbrightEnabled", engine::Arg{}, {false, false, true, true, 0}, {}},
        {"DevSettings", "FullbrightDisabled", engine::Arg{}, {false, false, true, false, 0}, {}},
    };
    // Both components sit on one object, so the component name passed with each call tells which
    // of them is meant.
    auto& panel = e->createObject("Options");
    panel.addComponent<game::OptionsControls>();
    panel.addComponent<game::DevSettings>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Each case starts from the opposite of what it sets, so a no-op fails.
        game::StaticNameController::resetStatics();
        // Only these four methods set a flag to the value it already has after the reset.
        // DevConsoleOff, for example, expects DEV to be false, so DEV is made true first; a new
        // case of this kind needs its own line here.
        if (std::string(c.method) == "PostProcessingDisabler") StaticNameController::POSTPROCESS = true;
        if (std::string(c.method) == "DevConsoleOff") StaticNameController::DEV = true;
        if (std::string(c.method) == "GrimbyEnabled") StaticNameController::ENEMYEXISTS = false;
        if (std::string(c.method) == "FullbrightDisabled") StaticNameController::BRIGHTNESSHACK = true;
        log->clear();
        // The call must report success, so a misspelled method or component name ends the test
        // here instead of showing up as an unchanged flag.
        ASSERT_TRUE(e->callMethod(panel, c.method, c.arg, c.component));
        EXPECT_EQ(current(), c.expected);
        EXPECT_EQ(log->texts(), c.logged);
    }
}

}  // namespace
}  // namespace gametest
