// Strings crossing the host bridge, both ways, without a VM: any bytes become UTF-16 with no
// unpaired surrogate; valid UTF-8 comes back byte for byte; any UTF-16 becomes valid UTF-8 that
// comes back as the same units, lone surrogates replaced.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/host/jni/JniString.h"

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool wellFormed(const std::u16string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isHigh(s[i])) {
            if (i + 1 >= s.size() || !isLow(s[i + 1])) return false;
            ++i;
        } else if (isLow(s[i])) {
            return false;
        }
    }
    return true;
}

std::u16string withLoneSurrogatesReplaced(const std::u16string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isHigh(s[i]) && i + 1 < s.size() && isLow(s[i + 1])) {
            out += s[i];
            out += s[++i];
        } else if (isHigh(s[i]) || isLow(s[i])) {
            out += u'\uFFFD';
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::u16string units = engine::utf8ToUtf16(bytes);
    FUZZ_CHECK(wellFormed(units));
    FUZZ_CHECK(units.size() <= bytes.size());
    const std::string back = engine::utf16ToUtf8(units);
    // Valid input has no replacement it did not carry itself; then it must come back unchanged.
    const bool hadReplacement = units.find(u'\uFFFD') != std::u16string::npos;
    if (!hadReplacement) FUZZ_CHECK(back == bytes);
    // What comes out is valid UTF-8: it survives another round unchanged.
    FUZZ_CHECK(engine::utf16ToUtf8(engine::utf8ToUtf16(back)) == back);

    // The same bytes read as UTF-16 code units, as a Java string may hold them.
    std::u16string java(size / 2, u'\0');
    for (std::size_t i = 0; i < java.size(); ++i) java[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string utf8 = engine::utf16ToUtf8(java);
    FUZZ_CHECK(engine::utf8ToUtf16(utf8) == withLoneSurrogatesReplaced(java));
    return 0;
}
