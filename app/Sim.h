#pragma once
// `grimby sim SCRIPT`: the game headless, driven by a scenario script (app/ScenarioRunner.h
// runs it and says what each exit code means).
// Output, one event a line: "I text" (information log), "E text" (error log),
// "H method arg|arg" (a host call).
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScenarioScript.h"
#include "engine/core/Engine.h"

namespace app {

// What a scenario command may use.
class SimContext {
public:
    SimContext(engine::Engine& engine, std::ostream& out) : engine(engine), out_(out) {}

    engine::Engine& engine;
    double dt = 1.0 / 60.0;  // real seconds per frame

    // Runs frames; the output they produce is printed after each frame.
    void runFrames(long long n);
    // Frames until realSeconds more have passed. Throws ScriptError, before running any, when
    // that takes more than kMaxWaitFrames at the current dt, or when a frame does not move the
    // clock (a dt lost in the clock's rounding): either would never finish.
    void runFor(double realSeconds, int line);
    static constexpr double kMaxWaitFrames = 1e7;
    // Also hooks that want to act between frames (the joystick, the autonomous player).
    std::vector<std::function<void()>> beforeFrame;

    // Output lines so far, and the expectation cursor.
    void emit(std::string line) { pending_.push_back(std::move(line)); }
    void flush();
    const std::vector<std::string>& lines() const { return lines_; }
    size_t cursor = 0;

    // The script line running now (0 while the start scene loads); each output line keeps it.
    int commandLine = 0;
    // Error lines must each be claimed by an `expect error`, or the run fails.
    bool claimError(size_t index);
    struct Stray {
        int commandLine;
        std::string text;
    };
    std::optional<Stray> firstUnclaimedError() const;

    // An object from a path or "@Type" / "@Type#N" (N counts from 1); the component for @forms.
    struct Target {
        engine::SceneObject* object = nullptr;
        engine::Component* component = nullptr;
    };
    // Throws ScriptError when nothing is there.
    Target resolve(const std::string& address, int line) const;

private:
    std::ostream& out_;
    std::vector<std::string> pending_;
    std::vector<std::string> lines_;
    std::vector<int> origins_;     // commandLine when each line was printed
    std::vector<bool> claimed_;
};

// Raised by an expectation that does not hold.
struct ExpectationFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using SimCommand = std::function<void(SimContext&, const ScriptCommand&)>;
using SimCommandTable = std::map<std::string, SimCommand>;

bool isErrorLine(const std::string& line);

// The runner's commands; modules with commands of their own add them in their own file.
void addCoreSimCommands(SimCommandTable& table);
void addPlayerSimCommands(SimCommandTable& table);
void addGotoSimCommand(SimCommandTable& table);
void addBotSimCommand(SimCommandTable& table);

int runSim(const std::string& scriptPath, const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
