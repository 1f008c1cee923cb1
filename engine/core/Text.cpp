/*
 * Converts values to and from text independently of locale, and escapes foreign text for logs.
 * Parsers accept a value only if it uses up the whole input, so callers must check the result
 * before using the output.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

std::string toText(bool v) { return v ? "True" : "False"; }
std::string toText(int v) { return std::to_string(v); }

template <class F>
static std::string shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0 too, so it loses its sign here.
    if (v == 0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string toText(float v) { return shortest(v); }
std::string toText(double v) { return shortest(v); }

bool parseBool(std::string_view s, bool& out) {
    if (s == "True" || s == "true" || s == "1") { out = true; return true; }
    if (s == "False" || s == "false" || s == "0") { out = false; return true; }
    return false;
}

bool parseInt(std::string_view s, int& out) {
    // from_chars takes a leading minus but no plus, so the plus is dropped first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // "12abc" fails because parsing stops before the end, though out already holds 12.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool parseFloat(std::string_view s, float& out) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

std::string printable(std::string_view text, std::size_t maxLength) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxLength) + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, or bytes from 0x80 up could turn negative and be escaped as control
        // characters.
        const auto c = static_cast<unsigned char>(text[i]);
        // Up to three continuation bytes finish a character already begun.
        const bool continues = (c & 0xC0) == 0x80 && out.size() < maxLength + 3;
        // The limit counts output bytes, escapes included: "abcd" with maxLength 3 gives "abc...".
        if (out.size() >= maxLength && !continues) {
            out += "...";
            break;
        }
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // A newline, 0x0a, has high half 0 and low half 10, giving \x0a.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace engine
