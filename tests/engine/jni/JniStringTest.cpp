// UTF-8 <-> UTF-16 without a VM: valid text survives both ways; invalid input becomes
// U+FFFD, one per maximal invalid subpart, and is never passed through.
#include <gtest/gtest.h>

#include "engine/host/jni/JniString.h"

namespace {

using namespace std::string_literals;

struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(JniString, ValidTextRoundTrips) {
    // A code point above U+FFFF is four bytes in UTF-8 and a surrogate pair in UTF-16. The s
    // suffix keeps the text after the NUL, where a plain literal would end the string.
    const std::vector<Case> cases = {
        {"empty", "", u""},
        {"ascii", "showBanner", u"showBanner"},
        {"two-byte", "\xC3\xA9", u"\u00E9"},
        {"chinese", "恭喜获得奖励", u"恭喜获得奖励"},
        {"supplementary", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded NUL", "a\0b"s, u"a\0b"s},
        {"U+FFFD itself", "\xEF\xBF\xBD", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(engine::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(JniString, InvalidUtf8BecomesReplacementCharacters) {
    // Bytes that start a well-formed sequence but are cut short count as one: E4 BD gives a single
    // U+FFFD. ED A0 80 gives three, since A0 cannot follow ED and each byte then fails alone. The
    // literal for E4 BD is split before the a, which would otherwise be read as another hex digit.
    const std::vector<Case> cases = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"lead bytes C0 C1 F5 FF", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"truncated at end", "ok\xE4\xBD", u"ok\uFFFD"},
        {"truncated before ascii", "\xE4\xBD" "a", u"\uFFFDa"},
        {"truncated four-byte", "\xF0\x9F\x98" "!", u"\uFFFD!"},
        {"encoded high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"valid after invalid", "\xFF\xE9\x92\xA5", u"\uFFFD钥"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this direction is checked, as the replaced bytes cannot be recovered.
        EXPECT_EQ(engine::utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(JniString, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::vector<Case> cases = {
        {"lone high at end", "x\xEF\xBF\xBD", u"x\xD800"s},
        {"lone low", "\xEF\xBF\xBDy", u"\xDC00y"s},
        {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D"s},
        {"high then ascii", "\xEF\xBF\xBD" "a", u"\xD83D" "a"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::utf16ToUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
