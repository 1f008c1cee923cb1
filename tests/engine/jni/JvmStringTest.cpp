// Strings cross the bridge as UTF-16 both ways: what Java holds is checked code unit by code
// unit, and what the game receives byte by byte.
#include <gtest/gtest.h>

#include "JvmSupport.h"
#include "engine/host/jni/JniHost.h"

namespace {

using namespace std::string_literals;

struct ToJava {
    const char* name;
    std::string utf8;
    const char* units;  // what the Java String holds
};

TEST(JvmStrings, GameTextReachesJavaAsUtf16) {
    jvmtest::vm();
    engine::MessageQueue queue;
    engine::JniHost host(queue);
    const std::vector<ToJava> cases = {
        {"ascii", "ok", "006f 006b"},
        {"chinese", "钥匙", "94a5 5319"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", "d83d de00"},
        {"embedded NUL", "a\0b"s, "0061 0000 0062"},
        {"stray byte", "a\xFF" "b", "0061 fffd 0062"},
        {"truncated sequence", "\xE4\xBD", "fffd"},
        {"overlong NUL", "\xC0\x80", "fffd fffd"},
        {"encoded surrogate", "\xED\xA0\x80", "fffd fffd fffd"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "fffd fffd fffd fffd"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.callStatic(jvmtest::kHost, "androidToast", {c.utf8});
        EXPECT_EQ(jvmtest::callString("lastCodeUnits"), c.units);
    }
}

TEST(JvmStrings, JavaTextReachesTheGameAsUtf8) {
    jvmtest::vm();
    engine::MessageQueue queue;
    engine::JniHost host(queue);
    jvmtest::callVoid("sendSamples");
    const std::vector<std::string> expected = {
        "钥匙: 6",
        "\xF0\x9F\x98\x80 grin",
        "a\0b"s,
        "x\xEF\xBF\xBDy",    // a lone high surrogate is replaced
        "end\xEF\xBF\xBD",   // and so is a lone low one
        "",
        "",                  // a null arg reads as empty
    };
    const auto got = queue.takeAll();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].object, "ADManager");
        EXPECT_EQ(got[i].method, "onText");
        EXPECT_EQ(got[i].arg, expected[i]) << "sample " << i;
    }
}

TEST(JvmStrings, NullObjectNameIsRefusedWithAJavaException) {
    jvmtest::vm();
    engine::MessageQueue queue;
    engine::JniHost host(queue);
    EXPECT_EQ(jvmtest::callString("sendNullObject"), "GameBridge.sendMessage needs an object name and a method name");
    EXPECT_TRUE(queue.empty());
}

}  // namespace
