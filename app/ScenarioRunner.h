#pragma once
// The one scenario runner, used by `grimby sim` and `grimby play --script`: it reads and checks
// a script, then runs its commands against a SimContext and reports the outcome the same way for
// both.
//
//   exit 0  every expectation held (and, in a test run, every error line was claimed by an
//           `expect error`);
//   exit 1  "FAIL line N: what was expected, what was seen" on the run's output, for the first
//           expectation that did not hold, a programming fault (engine::ProgrammingFault), or in
//           a test run the first error line no `expect error` claimed;
//   exit 2  "SCRIPT: line N: what" on the error stream, for a script that cannot be read or run.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"
#include "app/Sim.h"

namespace app {

// Reads and parses the script; on failure says why on err and returns nothing (exit 2).
std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::ostream& err);

// `grimby sim` is a test: an error line nobody expected fails it. `grimby play --script` only
// sets a moment up (often in a level started alone, which has no ad bridge to call), so there
// error lines are printed and claimable but fail nothing.
enum class ErrorLines { MustBeClaimed, Allowed };

// Runs the commands; returns the exit code above. The run's lines go where sim prints them.
int runScript(SimContext& sim, const std::vector<ScriptCommand>& script, const std::string& path, std::ostream& out,
              std::ostream& err, ErrorLines errors);

}  // namespace app
