/*
 * Converts text between UTF-8 and UTF-16 and carries it across JNI as UTF-16 code units. Going to
 * Java, newJavaString runs utf8ToUtf16 and passes the units to the VM; coming back, fromJavaString
 * borrows the VM's characters, runs utf16ToUtf8 on them and gives them back on every path.
 * Malformed input does not fail in either direction but turns into a replacement character, so
 * only the VM or a lack of memory can make a call fail.
 */
#include "engine/host/jni/JniString.h"

#include "engine/host/HostBridge.h"

namespace engine {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Expects a code point that is no surrogate, as it does not check. U+20AC takes the third branch:
// E2, 82, AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input, since a sequence of bytes never yields more units than it has bytes.
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        }
        // Lead byte: sequence length and the allowed range of the second byte, which is
        // where overlong forms, surrogates and values past U+10FFFF are refused.
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) { len = 2; c = b & 0x1F; }
        else if (b == 0xE0) { len = 3; c = b & 0x0F; lo = 0xA0; }
        else if (b == 0xED) { len = 3; c = b & 0x0F; hi = 0x9F; }
        else if (b >= 0xE1 && b <= 0xEF) { len = 3; c = b & 0x0F; }
        else if (b == 0xF0) { len = 4; c = b & 0x07; lo = 0x90; }
        else if (b >= 0xF1 && b <= 0xF3) { len = 4; c = b & 0x07; }
        else if (b == 0xF4) { len = 4; c = b & 0x07; hi = 0x8F; }
        if (len == 0) {  // C0, C1, F5..FF or a stray continuation byte
            out += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < len; ++k, ++j) {
            const unsigned char lower = k == 1 ? lo : 0x80, upper = k == 1 ? hi : 0xBF;
            if (j >= n || s[j] < lower || s[j] > upper) { ok = false; break; }
            c = (c << 6) | (s[j] & 0x3F);
        }
        if (!ok) {
            // The bytes that did fit form one maximal subpart: one replacement for them.
            out += kReplacement;
            // Resumes at the byte that did not fit, which may start a character: E2 82 41 gives
            // one replacement and then 'A'.
            i = j;
            continue;
        }
        // U+1F600 leaves F600 after the subtraction, which splits into D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i = j;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t u = in[i];
        // The length test comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the replacement below.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(in[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string u = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
}

std::string fromJavaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize len = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();  // OutOfMemoryError: reported as our failure instead
        throw HostCallFailed("Java string could not be read");
    }
    std::string out;
    // The conversion allocates and can throw, and the VM's characters must be released then too.
    try {
        out = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), size_t(len)));
    } catch (...) {
        env->ReleaseStringChars(s, chars);
        throw;
    }
    env->ReleaseStringChars(s, chars);
    return out;
}

}  // namespace engine
