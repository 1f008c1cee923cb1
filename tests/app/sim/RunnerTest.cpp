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

}  // namespace
