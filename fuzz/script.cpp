// Scenario scripts: any text is either refused with a ScriptError naming a line of the script,
// or parsed into commands whose lines are in order and within the script.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    try {
        const auto commands = app::parseScript(text);
        int last = 0;
        for (const app::ScriptCommand& c : commands) {
            FUZZ_CHECK(c.line > last && c.line <= lines);
            FUZZ_CHECK(!c.name.empty());
            last = c.line;
        }
    } catch (const app::ScriptError& e) {
        FUZZ_CHECK(e.line >= 1 && e.line <= lines);
    }
    return 0;
}
