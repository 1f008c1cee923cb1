#pragma once
// Default text forms of values, as the game's log lines print them: bools as "True" and
// "False", whole numbers in decimal, floats in their shortest round-trip form (6.5, 0, -3.25).
#include <string>
#include <string_view>

namespace engine {

std::string toText(bool v);
std::string toText(int v);
std::string toText(float v);
std::string toText(double v);

// Parses the forms above (and "true"/"false", "1"/"0" for bools); false on anything else.
bool parseBool(std::string_view s, bool& out);
bool parseInt(std::string_view s, int& out);
bool parseFloat(std::string_view s, float& out);

}  // namespace engine
