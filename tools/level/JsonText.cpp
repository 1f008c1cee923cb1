/*
 * Lays out scene JSON by trying the short form first: write() asks compact() for the value on one
 * line, keeps it if it fits, and otherwise opens the container and calls itself on each member two
 * spaces deeper. Members keep the order they were inserted in, since Json is an ordered type.
 * num() and vec() do their work earlier, while a document is being built; sceneText() itself
 * rounds nothing.
 */
#include "tools/level/JsonText.h"

#include <cmath>
#include <cstdint>

namespace tools {

namespace {

constexpr size_t kLineWidth = 110;

std::string compact(const Json& j) {
    if (j.is_object()) {
        if (j.empty()) return "{}";
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) s += ", ";
            first = false;
            s += Json(it.key()).dump() + ": " + compact(it.value());
        }
        return s + "}";
    }
    if (j.is_array()) {
        if (j.empty()) return "[]";
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + compact(j[i]);
        return s + "]";
    }
    // Raw UTF-8 for the Chinese texts; the loader reads it as it is.
    return j.dump(-1, ' ', false, Json::error_handler_t::strict);
}

void write(std::string& out, const Json& j, size_t indent) {
    std::string flat = compact(j);
    // Only the indent and the value count towards the width, not the key or the comma. Scalars and
    // empty containers are never broken.
    if (indent + flat.size() <= kLineWidth || !(j.is_object() || j.is_array()) || j.empty()) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (j.is_object()) {
        out += "{\n";
        size_t n = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++n) {
            std::string key = Json(it.key()).dump() + ": ";
            out += pad + key;
            write(out, it.value(), indent + 2);
            out += n + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "}";
    } else {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad;
            write(out, j[i], indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
    }
}

}  // namespace

Json num(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    // 1.23456 becomes 1.235, 2.0004 the integer 2, and -0.0001 plain 0, as the cast drops the
    // minus sign. The 1e15 bound keeps the cast within int64.
    if (r == std::floor(r) && std::fabs(r) < 1e15) return Json(static_cast<std::int64_t>(r));
    return Json(r);
}

Json vec(double x, double y) { return Json::array({num(x), num(y)}); }
Json vec(double x, double y, double z) { return Json::array({num(x), num(y), num(z)}); }
Json vec(double x, double y, double z, double w) { return Json::array({num(x), num(y), num(z), num(w)}); }

std::string sceneText(const Json& doc) {
    std::string out;
    write(out, doc, 0);
    out += "\n";
    return out;
}

}  // namespace tools
