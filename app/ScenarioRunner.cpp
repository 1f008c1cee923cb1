/*
 * Loads a script and plays its commands in order against one SimContext, stopping at the first
 * failure. loadScript() parses the whole text before anything runs; runScript() then looks each
 * name up in a shared table and turns what a command throws into an exit code.
 */
#include "app/ScenarioRunner.h"

#include <filesystem>
#include <ostream>

#include "engine/core/FileIO.h"

namespace app {

std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::ostream& err) {
    std::error_code ec;
    // Gives a folder its own message; with ec, a missing path doesn't throw here and goes on to
    // the read failure below.
    if (std::filesystem::is_directory(path, ec)) {
        err << "cannot read script " << path << ": it is a folder\n";
        return std::nullopt;
    }
    auto text = engine::readFile(path);
    if (!text) {
        err << "cannot read script " << path << "\n";
        return std::nullopt;
    }
    try {
        return parseScript(*text);
    } catch (const ScriptError& e) {
        err << path << ": line " << e.line << ": " << e.what() << "\n";
        return std::nullopt;
    }
}

namespace {

const SimCommandTable& commands() {
    static const SimCommandTable table = [] {
        SimCommandTable t;
        addCoreSimCommands(t);
        addPlayerSimCommands(t);
        addBotSimCommand(t);
        addGotoSimCommand(t);
        return t;
    }();
    return table;
}

}  // namespace

int runScript(SimContext& sim, const std::vector<ScriptCommand>& script, const std::string& path, std::ostream& out,
              std::ostream& err, ErrorLines errors) {
    auto fail = [&](int line, const std::string& what) {
        sim.flush();
        out << "FAIL line " << line << ": " << what << "\n";
        return 1;
    };
    for (const ScriptCommand& c : script) {
        sim.commandLine = c.line;
        auto it = commands().find(c.name);
        try {
            // The parser has its own list of names, so a script can parse and still lack a handler
            // here; this throw lands in the ScriptError catch below and gives exit 2.
            if (it == commands().end()) throw ScriptError(c.line, "\"" + c.name + "\" is not available in this build");
            it->second(sim, c);
            sim.flush();
        } catch (const ExpectationFailed& e) {
            return fail(c.line, e.what());
        } catch (const engine::ProgrammingFault& e) {
            return fail(c.line, e.what());
        } catch (const ScriptError& e) {
            sim.flush();
            err << path << ": line " << e.line << ": " << e.what() << "\n";
            return 2;
        }
    }
    if (errors == ErrorLines::Allowed) return 0;
    // Checked only after the last command, since a later "expect error" may still claim an earlier
    // line.
    if (auto stray = sim.firstUnclaimedError())
        return fail(stray->commandLine, "an error line no \"expect error\" claims: \"" + stray->text + "\"");
    return 0;
}

}  // namespace app
