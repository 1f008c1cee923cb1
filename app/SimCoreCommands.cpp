// The runner's own commands: time, input, calls, fields, host messages and expectations.
#include <charconv>
#include <cmath>

#include "app/Sim.h"
#include "engine/core/Text.h"
#include "engine/core/TypeInfo.h"

namespace app {

namespace {

// Text that does not start with a number gives 0, and anything after the number is ignored, so
// this relies on parseScript having checked the argument.
double number(const std::string& s) {
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

// Tries exact text, then numbers, then booleans; once both sides read as numbers, that result is
// final. The tolerance is 1e-4 of the larger magnitude but at least 1e-4: 2000 and 2000.1 match
// (0.1 against 0.2), while 0.5 and 0.5002 do not.
bool sameValue(const std::string& seen, const std::string& wanted) {
    if (seen == wanted) return true;
    float a, b;
    if (engine::parseFloat(seen, a) && engine::parseFloat(wanted, b))
        return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::max(std::abs(a), std::abs(b)));
    bool x, y;
    if (engine::parseBool(seen, x) && engine::parseBool(wanted, y)) return x == y;
    return false;
}

// Leaves out "H" lines, so a host call cannot satisfy `expect log`, while an error line can.
bool isLogLine(const std::string& l) { return l.size() >= 2 && (l[0] == 'I' || l[0] == 'E') && l[1] == ' '; }

// The component of a target that has the field (for a path: the first that has it).
std::pair<engine::Component*, const engine::FieldInfo*> fieldOf(const SimContext::Target& t, const std::string& name,
                                                               int line) {
    // An "@" address fixes the component, so a sibling that has the field does not count.
    if (t.component) {
        if (auto* f = t.component->type().field(name)) return {t.component, f};
        throw ScriptError(line, t.component->typeName() + " has no field " + name);
    }
    for (auto& c : t.object->components())
        if (auto* f = c->type().field(name)) return {c.get(), f};
    throw ScriptError(line, "no component of " + t.object->path() + " has a field " + name);
}

// The output checks (log, error, nolog, host) search from s.cursor and move it on success, so a
// script must expect events in the order they were printed. The state checks (active, field,
// scene) look at the game as it is now and leave the cursor alone. A failure throws with the
// cursor unmoved. Arguments are indexed without a size check, so parseScript must have checked
// their number.
void expect(SimContext& s, const ScriptCommand& c) {
    const std::string& kind = c.args[0];
    const auto& lines = s.lines();
    auto fail = [&](const std::string& what) { throw ExpectationFailed(what); };
    if (kind == "log") {
        const std::string& text = c.args[1];
        for (size_t i = s.cursor; i < lines.size(); ++i)
            if (isLogLine(lines[i]) && lines[i].find(text) != std::string::npos) {
                s.cursor = i + 1;
                return;
            }
        std::string last;
        // The test uses i before it is decremented, so the walk goes from the last line down to
        // the cursor without wrapping below zero.
        for (size_t i = lines.size(); i-- > s.cursor;)
            if (isLogLine(lines[i])) {
                last = lines[i];
                break;
            }
        fail("expected a log line containing \"" + text + "\", saw " +
             (last.empty() ? std::string("no log line since the cursor") : "last \"" + last + "\""));
    } else if (kind == "error") {
        // Claims the error line, so the run may end with it; an error line no expectation
        // claims fails the run.
        const std::string& text = c.args[1];
        // claimError comes last because it changes state: a line is claimed only once its text
        // matches, and one already claimed is skipped in favour of a later match.
        for (size_t i = s.cursor; i < lines.size(); ++i)
            if (isErrorLine(lines[i]) && lines[i].find(text) != std::string::npos && s.claimError(i)) {
                s.cursor = i + 1;
                return;
            }
        std::string last;
        for (size_t i = lines.size(); i-- > s.cursor;)
            if (isErrorLine(lines[i])) {
                last = lines[i];
                break;
            }
        fail("expected an error line containing \"" + text + "\", saw " +
             (last.empty() ? std::string("no error line since the cursor") : "last \"" + last + "\""));
    } else if (kind == "nolog") {
        const std::string& text = c.args[1];
        // Searches lines of every kind, host calls included, unlike the log check.
        for (size_t i = s.cursor; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                fail("expected no line containing \"" + text + "\", saw \"" + lines[i] + "\"");
        // The checked stretch is used up, so a following `expect log` can match only output
        // printed after this point.
        s.cursor = lines.size();
    } else if (kind == "host") {
        const std::string& method = c.args[1];
        std::string wantArgs;
        bool withArgs = c.args.size() > 2;
        // Joins the wanted arguments as they are printed: a and b become "a|b", to be compared
        // with the whole text after the method name. With no arguments given, any call of the
        // method matches.
        for (size_t i = 2; i < c.args.size(); ++i) wantArgs += (i > 2 ? "|" : "") + c.args[i];
        std::string seen;
        for (size_t i = s.cursor; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.rfind("H ", 0) != 0) continue;
            std::string rest = l.substr(2);
            size_t sp = rest.find(' ');
            std::string m = rest.substr(0, sp);
            std::string a = sp == std::string::npos ? std::string() : rest.substr(sp + 1);
            if (m != method) continue;
            if (!withArgs || a == wantArgs) {
                s.cursor = i + 1;
                return;
            }
            // Keeps the first call of the right method with other arguments, so the failure can
            // show what was passed instead.
            if (seen.empty()) seen = l;
        }
        fail("expected host call " + method + (withArgs ? " " + wantArgs : std::string()) + ", saw " +
             (seen.empty() ? std::string("no such call since the cursor") : "\"" + seen + "\""));
    } else if (kind == "active") {
        auto t = s.resolve(c.args[1], c.line);
        bool want;
        engine::parseBool(c.args[2], want);
        bool is = t.object->activeInHierarchy();
        if (is != want)
            fail("expected " + t.object->path() + " " + (want ? "active" : "inactive") + ", it is " +
                 (is ? "active" : "inactive"));
    } else if (kind == "field") {
        auto t = s.resolve(c.args[1], c.line);
        auto [comp, f] = fieldOf(t, c.args[2], c.line);
        // Compares the field's text form, so sameValue decides how strictly numbers and booleans
        // must agree.
        std::string seen = f->text(comp);
        if (!sameValue(seen, c.args[3]))
            fail("expected " + comp->typeName() + "." + c.args[2] + " = " + c.args[3] + ", saw " + seen);
    } else if (kind == "scene") {
        int want;
        engine::parseInt(c.args[1], want);
        if (s.engine.currentScene() != want)
            fail("expected scene " + c.args[1] + ", saw scene " + std::to_string(s.engine.currentScene()));
    }
}

// Finds the method on the addressed component or, for a path, on the first component that has it.
void callMethod(SimContext& s, const ScriptCommand& c) {
    auto t = s.resolve(c.args[0], c.line);
    const std::string& method = c.args[1];
    engine::Arg arg = c.args.size() > 2 ? engine::Arg{c.args[2]} : engine::Arg{};
    engine::Component* comp = t.component;
    const engine::MethodInfo* m = nullptr;
    if (comp) m = comp->type().method(method);
    else
        for (auto& x : t.object->components())
            if ((m = x->type().method(method))) {
                comp = x.get();
                break;
            }
    if (!m) throw ScriptError(c.line, "no bindable method " + method + " on " + c.args[0]);
    try {
        // Converted before the call, so an unsuitable argument is reported with its script line
        // and the method does not run.
        engine::convertArg(arg, m->arg);
    } catch (const std::exception& e) {
        throw ScriptError(c.line, method + ": " + e.what());
    }
    s.engine.callMethod(*comp, *m, arg);
    // Prints at once, so the next expectation sees the call's output without a frame in between.
    s.flush();
}

}  // namespace

// Registers handlers by name; an entry already under the same name is replaced. Like expect, they
// index their arguments on the strength of the parser's checks.
void addCoreSimCommands(SimCommandTable& t) {
    t["dt"] = [](SimContext& s, const ScriptCommand& c) {
        double v = number(c.args[0]);
        // runFor divides by dt, and its frame limit means something only for a positive one.
        if (v <= 0) throw ScriptError(c.line, "dt must be above 0");
        s.dt = v;
    };
    // Counts frames whatever dt is, while `wait` counts real seconds: at dt 0.1, `wait 1` needs
    // about ten frames.
    t["frames"] = [](SimContext& s, const ScriptCommand& c) { s.runFrames(std::stoll(c.args[0])); };
    t["wait"] = [](SimContext& s, const ScriptCommand& c) { s.runFor(number(c.args[0]), c.line); };
    t["timescale"] = [](SimContext& s, const ScriptCommand& c) { s.engine.clock().setTimeScale(float(number(c.args[0]))); };
    // The input commands run no frame themselves; a later `frames` or `wait` lets the game act on
    // them. A pressed button is let go by `release`.
    t["press"] = [](SimContext& s, const ScriptCommand& c) { s.engine.input().setButton(c.args[0], true); };
    t["release"] = [](SimContext& s, const ScriptCommand& c) { s.engine.input().setButton(c.args[0], false); };
    t["tap"] = [](SimContext& s, const ScriptCommand& c) { s.engine.input().tapButton(c.args[0]); };
    t["axis"] = [](SimContext& s, const ScriptCommand& c) { s.engine.input().setAxis(c.args[0], float(number(c.args[1]))); };
    t["call"] = callMethod;
    t["click"] = [](SimContext& s, const ScriptCommand& c) {
        auto target = s.resolve(c.args[0], c.line);
        // An interface button's tap (press, release, click), or an on-screen control's press
        // and release.
        engine::Component* button = nullptr;
        // A component with only "release" or "click" is not taken for a button.
        for (auto& comp : target.object->components())
            if (comp->type().method("tap") || comp->type().method("press")) {
                button = comp.get();
                break;
            }
        if (!button) throw ScriptError(c.line, c.args[0] + " has no button");
        const auto& type = button->type();
        // "tap" replaces the whole sequence. Otherwise the methods that exist are called in this
        // order, so a control without "click" gets just press and release.
        if (auto* tap = type.method("tap")) s.engine.callMethod(*button, *tap, engine::Arg{});
        else
            for (const char* m : {"press", "release", "click"})
                if (auto* mi = type.method(m)) s.engine.callMethod(*button, *mi, engine::Arg{});
        s.flush();
    };
    t["set"] = [](SimContext& s, const ScriptCommand& c) {
        auto target = s.resolve(c.args[0], c.line);
        auto [comp, f] = fieldOf(target, c.args[1], c.line);
        // parse is the only write to the field, and its refusal becomes a script error.
        if (!f->parse(comp, c.args[2]))
            throw ScriptError(c.line, "set: \"" + c.args[2] + "\" is not a value for " + comp->typeName() + "." + c.args[1]);
    };
    t["host"] = [](SimContext& s, const ScriptCommand& c) {
        // The first part of the message is fixed and the script supplies the rest; a missing last
        // argument is posted as an empty string.
        s.engine.messages().post({"ADManager", c.args[0], c.args.size() > 1 ? c.args[1] : std::string()});
    };
    t["expect"] = expect;
}

}  // namespace app
