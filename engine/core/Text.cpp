#include "engine/core/Text.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string toText(bool v) { return v ? "True" : "False"; }
std::string toText(int v) { return std::to_string(v); }

template <class F>
static std::string shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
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
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool parseFloat(std::string_view s, float& out) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

}  // namespace engine
