/*
 * Converts arguments between the kinds a bindable method can take. Text is parsed by parseArg(),
 * typed values are matched in convertArg(), which passes its strings on to parseArg(), and
 * whatever does not fit ends in BadArgument with a readable reason.
 */
#include "engine/core/Arg.h"

#include <stdexcept>

#include "engine/core/Text.h"

namespace engine {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "nothing";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
    }
    return "?";
}

// std::visit compiles only if V can take every alternative of Arg, so a new kind needs an overload
// here. No value gives empty text.
std::string argText(const Arg& a) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return toText(b); }
        std::string operator()(int i) const { return toText(i); }
        std::string operator()(float f) const { return toText(f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, a);
}

Arg parseArg(std::string_view text, ArgKind to) {
    switch (to) {
        case ArgKind::None: return std::monostate{};
        case ArgKind::String: return std::string(text);
        case ArgKind::Bool: {
            // Left unset on purpose of the parser: b is read only after parseBool reports success,
            // and i and f below follow the same pattern.
            bool b;
            if (parseBool(text, b)) return b;
            break;
        }
        case ArgKind::Int: {
            int i;
            if (parseInt(text, i)) return i;
            break;
        }
        case ArgKind::Float: {
            float f;
            if (parseFloat(text, f)) return f;
            break;
        }
    }
    throw BadArgument("\"" + std::string(text) + "\" is not " + argKindName(to));
}

Arg convertArg(const Arg& a, ArgKind to) {
    // A method without a parameter accepts whatever was given and drops it, so this test comes
    // before all others.
    if (to == ArgKind::None) return std::monostate{};
    if (std::holds_alternative<std::string>(a)) return parseArg(std::get<std::string>(a), to);
    if (std::holds_alternative<std::monostate>(a)) {
        // A missing argument becomes an empty string; every other kind refuses it.
        if (to == ArgKind::String) return std::string();
        throw BadArgument(std::string("the method takes ") + argKindName(to) + " and none was given");
    }
    // Numbers only pass where listed: int 2 becomes true, and true becomes 1, but a float is
    // refused for Int and Bool even when it is whole, and a bool is refused for Float.
    switch (to) {
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&a)) return *b;
            if (auto* i = std::get_if<int>(&a)) return *i != 0;
            break;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&a)) return *i;
            if (auto* b = std::get_if<bool>(&a)) return int(*b);
            break;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&a)) return *f;
            // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
            if (auto* i = std::get_if<int>(&a)) return float(*i);
            break;
        case ArgKind::String: return argText(a);
        case ArgKind::None: break;
    }
    throw BadArgument(argText(a) + " is not " + argKindName(to));
}

}  // namespace engine
