/*
 * Implements lookup in type descriptions and the codecs that carry field values between JSON, text
 * and memory. Reading goes through the load context, whose fail() never returns, so code after a
 * check sees only accepted values. Parsing text instead reports failure by returning false. Vector
 * types share templates, and rotations pass through Euler angles in both directions.
 */
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"

namespace engine {

// Exact, case-sensitive match in declaration order; the first wins if a name was added twice. The
// pointer refers into the vector, so adding a field later can invalidate it.
const FieldInfo* TypeDescriptor::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeDescriptor::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// A missing reference prints as "null" instead of being followed.
std::string objectPathText(const SceneObject* o) { return o ? o->path() : "null"; }
std::string componentPathText(const Component* c) { return c ? c->describeSelf() : "null"; }

void FieldCodec<Ref<SceneObject>>::read(Ref<SceneObject>& v, const Json& j, LoadContext& c, const std::string& p) {
    v = c.object(j, p);
}
std::string FieldCodec<Ref<SceneObject>>::text(const Ref<SceneObject>& v) { return objectPathText(v.get()); }

// ---- scalars ----

void FieldCodec<bool>::read(bool& v, const Json& j, LoadContext& c, const std::string& p) { v = c.boolean(j, p); }
std::string FieldCodec<bool>::text(const bool& v) { return toText(v); }
bool FieldCodec<bool>::parse(bool& v, std::string_view t) { return parseBool(t, v); }

void FieldCodec<int>::read(int& v, const Json& j, LoadContext& c, const std::string& p) {
    long long x = c.integer(j, p);
    // Checked while still 64 bits wide, since narrowing first would hide the overflow: 2147483648
    // is refused, not wrapped.
    if (x < INT32_MIN || x > INT32_MAX) c.fail(p, "a 32-bit whole number");
    v = int(x);
}
std::string FieldCodec<int>::text(const int& v) { return toText(v); }
bool FieldCodec<int>::parse(int& v, std::string_view t) { return parseInt(t, v); }

// JSON numbers arrive as double and are rounded to the nearest float.
void FieldCodec<float>::read(float& v, const Json& j, LoadContext& c, const std::string& p) { v = float(c.number(j, p)); }
std::string FieldCodec<float>::text(const float& v) { return toText(v); }
bool FieldCodec<float>::parse(float& v, std::string_view t) { return parseFloat(t, v); }

void FieldCodec<std::string>::read(std::string& v, const Json& j, LoadContext& c, const std::string& p) {
    v = c.string(j, p);
}
std::string FieldCodec<std::string>::text(const std::string& v) { return v; }
bool FieldCodec<std::string>::parse(std::string& v, std::string_view t) {
    // Any text is a valid string, the empty one included, so this cannot fail.
    v = std::string(t);
    return true;
}

// ---- vectors: [x, y, ...] ----

template <int N, class V>
static void readVector(V& v, const Json& j, LoadContext& c, const std::string& p) {
    // Indexed by the dimension itself, so the first two entries only fill the places of 0 and 1.
    static const char* want[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
    // The length must match exactly; a shorter or longer array is refused before any element is
    // written.
    if (c.arraySize(j, p) != size_t(N)) c.fail(p, want[N]);
    for (int i = 0; i < N; ++i) {
        // The element's pointer is made only for an element the context refuses: a level holds
        // thousands of vectors, and the pointers were most of reading them.
        const Json& e = c.element(j, size_t(i));
        v[i] = float(e.is_number() ? e.get<double>() : c.number(e, p + "/" + std::to_string(i)));
    }
}

// Two decimals for reading, not for round trips: 1.234 prints as 1.23, unlike the shortest form
// scalars use.
template <int N, class V>
static std::string vectorText(const V& v) {
    std::string s = "(";
    for (int i = 0; i < N; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", double(v[i]));
        s += (i ? ", " : "") + std::string(buf);
    }
    return s + ")";
}

template <int N, class V>
static bool parseVector(V& v, std::string_view t) {
    // "x y z" or "(x, y, z)"
    std::string s(t);
    // Punctuation becomes spaces, so "(1, 2, 3)" and "1 2 3" split alike.
    for (char& ch : s)
        if (ch == '(' || ch == ')' || ch == ',') ch = ' ';
    // Filled in place of v, so that a bad component leaves the caller's vector untouched.
    V out{};
    size_t pos = 0;
    for (int i = 0; i < N; ++i) {
        while (pos < s.size() && s[pos] == ' ') ++pos;
        size_t end = s.find(' ', pos);
        // The last number has no space after it and ends with the text. When numbers run out, the
        // piece is empty and parseFloat refuses it: "1 2" fails as a Vec3.
        if (end == std::string::npos) end = s.size();
        float f;
        if (!parseFloat(std::string_view(s).substr(pos, end - pos), f)) return false;
        out[i] = f;
        pos = end;
    }
    while (pos < s.size() && s[pos] == ' ') ++pos;
    // Anything left after the last component, such as a fourth number for a Vec3, fails the whole
    // text.
    if (pos != s.size()) return false;
    v = out;
    return true;
}

void FieldCodec<Vec2>::read(Vec2& v, const Json& j, LoadContext& c, const std::string& p) { readVector<2>(v, j, c, p); }
std::string FieldCodec<Vec2>::text(const Vec2& v) { return vectorText<2>(v); }
bool FieldCodec<Vec2>::parse(Vec2& v, std::string_view t) { return parseVector<2>(v, t); }
void FieldCodec<Vec3>::read(Vec3& v, const Json& j, LoadContext& c, const std::string& p) { readVector<3>(v, j, c, p); }
std::string FieldCodec<Vec3>::text(const Vec3& v) { return vectorText<3>(v); }
bool FieldCodec<Vec3>::parse(Vec3& v, std::string_view t) { return parseVector<3>(v, t); }
void FieldCodec<Vec4>::read(Vec4& v, const Json& j, LoadContext& c, const std::string& p) { readVector<4>(v, j, c, p); }
std::string FieldCodec<Vec4>::text(const Vec4& v) { return vectorText<4>(v); }
bool FieldCodec<Vec4>::parse(Vec4& v, std::string_view t) { return parseVector<4>(v, t); }

// Takes three angles in degrees, not four quaternion components; a four-element array is refused.
void FieldCodec<Quat>::read(Quat& v, const Json& j, LoadContext& c, const std::string& p) {
    Vec3 e;
    readVector<3>(e, j, c, p);
    v = eulerToQuat(e);
}
// The angles are derived back from the quaternion, so they may differ from those read while
// describing the same rotation.
std::string FieldCodec<Quat>::text(const Quat& v) { return vectorText<3>(quatToEuler(v)); }
bool FieldCodec<Quat>::parse(Quat& v, std::string_view t) {
    Vec3 e;
    if (!parseVector<3>(e, t)) return false;
    v = eulerToQuat(e);
    return true;
}

// ---- layer masks: a bit mask, or a list of layers ----

void FieldCodec<LayerMask>::read(LayerMask& v, const Json& j, LoadContext& c, const std::string& p) {
    if (j.is_number_integer()) {
        long long bits = j.get<long long>();
        // The range covers both signed and unsigned spellings of 32 bits: -1 and 4294967295 each
        // select every layer.
        if (bits < INT32_MIN || bits > UINT32_MAX) c.fail(p, "a 32-bit layer mask");
        v.bits = std::uint32_t(bits);
        return;
    }
    if (!j.is_array()) c.fail(p, "a layer mask: a number or a list of layers 0-31");
    // Cleared first, so the list replaces the former mask instead of adding to it; an empty list
    // selects no layer.
    v.bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        long long layer = c.integer(j[i], p + "/" + std::to_string(i));
        if (layer < 0 || layer > 31) c.fail(p + "/" + std::to_string(i), "a layer from 0 to 31");
        // The list [0, 5] gives 1 + 32 = 33. Repeating a layer changes nothing. The shift is
        // unsigned so that layer 31 fits.
        v.bits |= 1u << layer;
    }
}
std::string FieldCodec<LayerMask>::text(const LayerMask& v) { return std::to_string(v.bits); }
// Takes only the number form that text() prints; a list of layers is refused.
bool FieldCodec<LayerMask>::parse(LayerMask& v, std::string_view t) {
    long long x;
    auto r = std::from_chars(t.data(), t.data() + t.size(), x);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    v.bits = std::uint32_t(x);
    return true;
}

}  // namespace engine
