/*
 * Turns script text into a list of checked commands. parseScript() goes line by line:
 * splitScriptLine() cuts the line into words, shapes() gives the number and kinds of arguments,
 * checkArg() tests single values, and checkExpect() handles the forms of expect. The first mistake
 * throws a ScriptError with its line, so a bad script is refused as a whole.
 */
#include "app/ScenarioScript.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Text.h"

namespace app {

// Quotes may open inside a word: ab"c d"e gives the single word abc de.
std::vector<std::string> splitScriptLine(const std::string& text, int line) {
    std::vector<std::string> out;
    std::string cur;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Inside quotes a backslash escapes only a double quote or another backslash; before
            // other characters it is kept as it stands.
            if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) cur += text[++i];
            else if (c == '"') quoted = false;
            else cur += c;
            continue;
        }
        if (c == '#' && !inWord) break;  // as in a shell: only at the start of a word
        if (c == '"') {
            quoted = true;
            // Marks a word even if the quotes are empty, so "" gives an empty argument instead of
            // vanishing.
            inWord = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) out.push_back(cur);
            cur.clear();
            inWord = false;
            continue;
        }
        cur += c;
        inWord = true;
    }
    if (quoted) throw ScriptError(line, "unterminated double quote");
    if (inWord) out.push_back(cur);
    return out;
}

namespace {

enum class A { Number, Int, Text, Bool, Path };

// Arguments are matched by position: call takes a path and a text, then one more text if given, so
// 2 or 3 in all.
struct Shape {
    std::vector<A> required;
    std::vector<A> optional = {};
    bool rest = false;  // any number of further text arguments
};

const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> s = {
        {"dt", {{A::Number}}},
        {"frames", {{A::Int}}},
        {"wait", {{A::Number}}},
        {"timescale", {{A::Number}}},
        {"press", {{A::Text}}},
        {"release", {{A::Text}}},
        {"tap", {{A::Text}}},
        {"axis", {{A::Text, A::Number}}},
        {"joystick", {{A::Number, A::Number}}},
        {"touchpad", {{A::Number, A::Number}}},
        {"click", {{A::Path}}},
        {"call", {{A::Path, A::Text}, {A::Text}}},
        {"set", {{A::Path, A::Text, A::Text}}},
        {"host", {{A::Text}, {A::Text}}},
        {"goto", {{A::Path, A::Number}}},
        {"bot", {{A::Text, A::Number}}},
        {"expect", {{A::Text}, {}, true}},
    };
    return s;
}

void checkArg(A kind, const std::string& v, int line, const std::string& cmd) {
    float f;
    int i;
    switch (kind) {
        case A::Number:
            if (!engine::parseFloat(v, f)) throw ScriptError(line, cmd + ": \"" + v + "\" is not a number");
            // Tested apart from parsing, so an infinity or NaN that parses is refused too.
            if (!std::isfinite(f)) throw ScriptError(line, cmd + ": \"" + v + "\" is not a finite number");
            break;
        case A::Int:
            // 0 passes, -1 doesn't.
            if (!engine::parseInt(v, i) || i < 0) throw ScriptError(line, cmd + ": \"" + v + "\" is not a whole number");
            break;
        case A::Bool: {
            bool b;
            if (!engine::parseBool(v, b)) throw ScriptError(line, cmd + ": \"" + v + "\" is not true or false");
            break;
        }
        case A::Path:
            if (v.empty()) throw ScriptError(line, cmd + ": empty object path");
            break;
        case A::Text: break;
    }
}

// Reading a[0] relies on parseScript() having checked the count first: the table demands at least
// one argument for expect.
void checkExpect(const ScriptCommand& c) {
    const auto& a = c.args;
    const std::string& what = a[0];
    // The kind itself isn't counted: "expect active Door true" has three arguments, so the limits
    // are compared with 2.
    auto need = [&](size_t lo, size_t hi) {
        if (a.size() - 1 < lo || a.size() - 1 > hi)
            throw ScriptError(c.line, "expect " + what + ": wrong number of arguments");
    };
    if (what == "log" || what == "nolog" || what == "error") need(1, 1);
    else if (what == "host") need(1, 64);
    else if (what == "active") {
        need(2, 2);
        checkArg(A::Bool, a[2], c.line, "expect active");
    } else if (what == "field") need(3, 3);
    else if (what == "scene") {
        need(1, 1);
        checkArg(A::Int, a[1], c.line, "expect scene");
    } else throw ScriptError(c.line, "expect: unknown kind \"" + what + "\" (log, error, nolog, host, active, field, scene)");
}

}  // namespace

std::vector<ScriptCommand> parseScript(const std::string& text) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    while (std::getline(in, lineText)) {
        // Blank and comment lines count too, so reported numbers match the file.
        ++line;
        auto words = splitScriptLine(lineText, line);
        if (words.empty()) continue;
        ScriptCommand c{line, words[0], {words.begin() + 1, words.end()}};
        auto it = shapes().find(c.name);
        if (it == shapes().end()) throw ScriptError(line, "unknown command \"" + c.name + "\"");
        const Shape& s = it->second;
        size_t n = c.args.size();
        // With rest set there is no upper limit here; checkExpect() sets one for each kind.
        if (n < s.required.size() || (!s.rest && n > s.required.size() + s.optional.size()))
            throw ScriptError(line, c.name + ": wrong number of arguments");
        // For call with three arguments, i = 2 is past the two required ones and reads
        // optional[0]. Further arguments under rest have no kind and are left to checkExpect().
        for (size_t i = 0; i < n && i < s.required.size() + s.optional.size(); ++i) {
            A kind = i < s.required.size() ? s.required[i] : s.optional[i - s.required.size()];
            checkArg(kind, c.args[i], line, c.name);
        }
        if (c.name == "expect") checkExpect(c);
        if (c.name == "bot" && c.args[0] != "win") throw ScriptError(line, "bot: only \"bot win SECONDS\" is known");
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace app
