#pragma once
// The one argument a bindable method may take: nothing, a bool, an int, a float or a string.
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// An argument that does not fit the method: it comes from scene data, a script or the host,
// so it is a content fault, logged and survived, never a fault of our own code.
struct BadArgument : std::runtime_error {
    explicit BadArgument(const std::string& what) : std::runtime_error(what) {}
};

enum class ArgKind { None, Bool, Int, Float, String };
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

const char* argKindName(ArgKind k);
// Converts a, or text read from a script or the host, to the kind a method takes.
// Throws BadArgument with a readable reason when it cannot.
Arg convertArg(const Arg& a, ArgKind to);
Arg parseArg(std::string_view text, ArgKind to);
std::string argText(const Arg& a);

}  // namespace engine
