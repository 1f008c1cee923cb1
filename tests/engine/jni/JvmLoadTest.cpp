// Attaching: idempotent for the same VM, a missing class fails at load, and callbacks that
// come before any host listens are kept for the first one.
#include <gtest/gtest.h>

#include "JvmSupport.h"
#include "engine/host/jni/JniHost.h"

namespace {

TEST(JvmLoad, AttachIsIdempotentAndRefusesMissingHostClasses) {
    JNIEnv* env = jvmtest::env();
    EXPECT_TRUE(engine::JniHost::isAttached());
    EXPECT_NO_THROW(engine::JniHost::attach(jvmtest::vm(), env, {jvmtest::kHost}));
    try {
        engine::JniHost::attach(jvmtest::vm(), env, {"com.game.common.Missing"});
        ADD_FAILURE() << "a missing host class was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("java.lang.ClassNotFoundException: com.game.common.Missing"),
                  std::string::npos) << e.what();
    }
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_THROW(engine::JniHost::attach(nullptr, env), std::runtime_error);
}

TEST(JvmLoad, CallbacksBeforeAnyHostAreHandedToTheFirstOne) {
    jvmtest::vm();
    jvmtest::callVoid("sendSamples");  // no JniHost alive: kept aside
    engine::MessageQueue queue;
    queue.post({"ADManager", "onVideoShow", ""});  // already there: stays first
    engine::JniHost host(queue);
    const auto got = queue.takeAll();
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0].method, "onVideoShow");
    EXPECT_EQ(got[1].arg, "钥匙: 6");
    EXPECT_EQ(got[7].arg, "");
}

TEST(JvmLoad, MessagesStopGoingToADestroyedHostsQueue) {
    jvmtest::vm();
    engine::MessageQueue first;
    { engine::JniHost host(first); }
    jvmtest::callVoid("sendSamples");
    EXPECT_TRUE(first.empty());
    engine::MessageQueue second;
    engine::JniHost host(second);
    EXPECT_EQ(second.takeAll().size(), 7u);
}

}  // namespace
