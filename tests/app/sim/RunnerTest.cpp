// The scenario runner as `grimby sim` runs it: what a script's outcome prints and which exit code
// it ends with, on the start-up scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Sim.h"

namespace fs = std::filesystem;

namespace {

struct Runner : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grimby-runner-test-" + std::to_string(getpid()));
    std::ostringstream out, err;

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    int run(const std::string& script, app::Options options = {}) {
        fs::path file = dir / "case.scn";
        std::ofstream(file) << script;
        out.str("");
        err.str("");
        return app::runSim(file.string(), options, out, err);
    }
};

// Every error line must be claimed by an `expect error`, or the run fails at the line of the
// command during which it was printed; `expect log` finds error lines but claims none.
TEST_F(Runner, AnErrorLineFailsTheRunUnlessAnExpectationClaimsIt) {
    struct Case {
        const char* what;
        const char* script;
        int code;
        const char* says;  // on standard output
    };
    const Case cases[] = {
        {"a stray error line", "host NoSuchMethod\nframes 1\nframes 1\n", 1,
         "FAIL line 2: an error line no \"expect error\" claims: \"E no method NoSuchMethod on ADManager\""},
        {"claimed", "host NoSuchMethod\nframes 1\nexpect error \"no method NoSuchMethod\"\n", 0, "E no method"},
        {"found by expect log, not claimed", "host NoSuchMethod\nframes 1\nexpect log \"no method NoSuchMethod\"\n", 1,
         "FAIL line 2: an error line"},
        {"one claim, two lines", "host NoSuchMethod\nhost NoSuchMethod\nframes 1\nexpect error NoSuchMethod\n", 1,
         "FAIL line 3: an error line"},
        {"each claimed", "host NoSuchMethod\nhost NoSuchMethod\nframes 1\nexpect error NoSuchMethod\nexpect error NoSuchMethod\n",
         0, ""},
        {"no error line to claim", "frames 1\nexpect error \"no method\"\n", 1,
         "FAIL line 2: expected an error line containing \"no method\""},
        {"an information line is not an error", "frames 1\nexpect log \"==LanguageManager awake==\"\n"
                                                "expect error \"==LanguageManager awake==\"\n", 1, "FAIL line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.script), c.code) << out.str() << err.str();
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

// Input the runner cannot run is refused with exit 2 and a message naming it, before anything
// hangs or aborts.
TEST_F(Runner, BadInputEndsWithExitTwoAndSaysWhy) {
    const fs::path file = dir / "not-a-folder";
    std::ofstream(file) << "x";
    struct Case {
        const char* what;
        const char* script;  // null: the script's path is a folder
        std::string data;    // --data, empty for the default
        std::string says;    // on standard error
    };
    const Case cases[] = {
        {"--data naming a file", "frames 1\n", file.string(), "--data " + file.string() + " is not a folder"},
        {"--data below a file", "frames 1\n", (file / "inner").string(), "cannot make the folder"},
        {"a folder as the script", nullptr, "", "it is a folder"},
        {"dt nan", "dt nan\n", "", "line 1: dt: \"nan\" is not a finite number"},
        {"dt infinite", "dt inf\n", "", "line 1: dt: \"inf\" is not a finite number"},
        {"wait nan", "wait nan\n", "", "line 1: wait: \"nan\" is not a finite number"},
        {"wait infinite", "frames 1\nwait inf\n", "", "line 2: wait: \"inf\" is not a finite number"},
        {"timescale nan", "timescale -nan\n", "", "line 1: timescale: \"-nan\" is not a finite number"},
        {"timescale infinite", "timescale infinity\n", "", "line 1: timescale: \"infinity\" is not a finite number"},
        {"axis nan", "axis Horizontal NaN\n", "", "line 1: axis: \"NaN\" is not a finite number"},
        {"axis infinite", "axis \"Mouse X\" -inf\n", "", "line 1: axis: \"-inf\" is not a finite number"},
        {"a wait of too many frames", "dt 1e-30\nwait 1\n", "", "line 2: wait: 1 s at dt 1e-30 s is more than"},
        {"a dt lost in the clock's rounding", "wait 10\ndt 5e-16\nwait 3e-9\n", "",
         "line 3: wait: dt 5e-16 s does not move the clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::Options options;
        options.dataDir = c.data;
        int code;
        if (c.script) {
            code = run(c.script, options);
        } else {
            out.str("");
            err.str("");
            code = app::runSim(dir.string(), options, out, err);
        }
        EXPECT_EQ(code, 2) << out.str() << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    EXPECT_TRUE(fs::is_regular_file(file)) << "the file named by --data is left as it was";
}

}  // namespace
