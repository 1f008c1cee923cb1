#pragma once
// The one argument a bindable method may take: nothing, a bool, an int, a float or a string.
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String };
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

const char* argKindName(ArgKind k);
// Converts a, or text read from a script or the host, to the kind a method takes.
// Throws std::invalid_argument with a readable reason when it cannot.
Arg convertArg(const Arg& a, ArgKind to);
Arg parseArg(std::string_view text, ArgKind to);
std::string argText(const Arg& a);

}  // namespace engine
