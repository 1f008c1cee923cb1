#pragma once
// Scenario scripts: one command a line, "#" starts a comment, arguments split like a shell
// (double quotes group words; \" inside quotes is a quote). Parsing checks every command's
// name and arguments, so a bad script is refused before anything runs.
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& what) : std::runtime_error(what), line(line) {}
    int line;
};

// Splits one line; throws ScriptError on an unterminated quote.
std::vector<std::string> splitScriptLine(const std::string& text, int line);
// Throws ScriptError naming the line for an unknown command or a bad argument.
std::vector<ScriptCommand> parseScript(const std::string& text);

}  // namespace app
