#pragma once
// Default text forms of values, as the game's log lines print them: bools as "True" and
// "False", whole numbers in decimal, floats in their shortest round-trip form (6.5, 0, -3.25).
#include <cstddef>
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

// Text from outside (host messages, addresses, file contents) made safe to print on one log
// line: control characters escaped as \xNN, so no newline can forge a line, and cut after
// about maxLength bytes with "..." (never inside a UTF-8 sequence).
std::string printable(std::string_view text, std::size_t maxLength = 300);

}  // namespace engine
