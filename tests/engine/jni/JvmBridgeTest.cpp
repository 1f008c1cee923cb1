// The bridge against a real JVM: host calls reach Java with their arguments, the activity
// answers, Java failures become logged step failures, nothing leaks, callbacks from many Java
// threads arrive on the main thread in order.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "JvmSupport.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/host/jni/JniHost.h"

namespace {

using engine::HostCallFailed;
using engine::HostValue;
using jvmtest::kHost;

// Gives each test a bridge of its own with the queue for its callbacks, while the JVM is reached
// through jvmtest and its records are reset. queue is declared first because host is built on it
// and must be destroyed before it.
class BridgeTest : public ::testing::Test {
protected:
    // vm() comes first so that there is a JVM for the calls that follow. The reset and the cleared
    // output make call counts and warnings belong to this test alone.
    void SetUp() override {
        jvmtest::vm();
        jvmtest::callVoid("reset");
        jvmtest::clearVmOutput();
    }
    // Runs after each test, so a pending exception or a JNI warning fails a test whose own checks
    // passed.
    void TearDown() override {
        EXPECT_FALSE(jvmtest::env()->ExceptionCheck()) << "the bridge left a Java exception pending";
        EXPECT_EQ(jvmtest::vmOutput().find("WARNING"), std::string::npos) << jvmtest::vmOutput();
    }
    engine::MessageQueue queue;
    engine::JniHost host{queue};
};

TEST_F(BridgeTest, EveryHostTableMethodReachesJavaWithItsArguments) {
    // The table mixes no arguments, negative numbers, text beyond ASCII and both kinds in one
    // call, with the int first in slts and last in showNativeImage_selfId.
    const std::vector<std::pair<std::string, std::vector<HostValue>>> table = {
        {"showBanner", {}},
        {"hideBanner", {}},
        {"showInsert", {}},
        {"showInsertIdIndex", {2}},
        {"showInsertId", {std::string("945733")}},
        {"showInsertSzie", {-1}},
        {"FullScreenVideo", {}},
        {"showVideo", {}},
        {"showNative", {10, -20, 300}},
        {"hideNative", {}},
        {"showNativeImage_self", {}},
        {"showNativeImage_selfId", {std::string("pos 7"), std::string("0,0,100,50"), std::string("80,0,20,20"), 1}},
        {"nativeImageBtnClicked_self", {}},
        {"onEvent", {std::string("关卡开始")}},
        {"enterLumoGameCenter", {}},
        {"yszc", {}},
        {"more", {}},
        {"slts", {16, std::string("适龄提示 16+")}},
        {"exitGame", {}},
        {"androidToast", {std::string("恭喜获得奖励")}},
    };
    for (auto& [method, args] : table) host.callStatic(kHost, method, args);
    // The assert stops the test here if calls are missing, before the loop asks for records that
    // do not exist.
    ASSERT_EQ(jvmtest::callInt("callCount"), int(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(jvmtest::recordedCall(int(i)), engine::hostCallText(table[i].first, table[i].second));
}

TEST_F(BridgeTest, SignatureFollowsArgumentKinds) {
    EXPECT_EQ(engine::JniHost::signatureOf({}), "()V");
    EXPECT_EQ(engine::JniHost::signatureOf({1, std::string("x")}), "(ILjava/lang/String;)V");
    // Slashed and dotted class names name the same class.
    host.callStatic("com/game/common/TestHost", "showInsertIdIndex", {0});
    EXPECT_EQ(jvmtest::recordedCall(0), "showInsertIdIndex 0");
}

TEST_F(BridgeTest, ActivityAnswersIntCalls) {
    // The first number answers getGGtype and the second getLanguageType; they differ so that a
    // mix-up shows.
    jvmtest::useActivity(2, 1);
    EXPECT_EQ(host.callActivityInt("getGGtype"), 2);
    EXPECT_EQ(host.callActivityInt("getLanguageType"), 1);
    jvmtest::useActivity(0, 2);  // a new activity replaces the old one and its cached methods
    EXPECT_EQ(host.callActivityInt("getGGtype"), 0);
    EXPECT_EQ(host.callActivityInt("getLanguageType"), 2);
}

struct FailureCase {
    const char* name;
    std::string className;
    std::string method;
    std::vector<HostValue> args;
    const char* expected;  // part of the error text
};

// The rows fail at four points: in the Java method, at the class lookup, at the method lookup, and
// at the bridge's own check of the names. The method lookup uses the signature built from the
// arguments, so showBanner with {3} is looked for as (I)V and not found.
TEST_F(BridgeTest, FailingStaticCallsThrowHostCallFailedWithTheJavaText) {
    const std::vector<FailureCase> cases = {
        {"host method throws", kHost, "failing", {}, "host call failing failed: java.lang.IllegalStateException: host refused"},
        {"unknown class", "com.game.common.Nope", "showBanner", {}, "java.lang.ClassNotFoundException: com.game.common.Nope"},
        {"unknown method", kHost, "showBannerr", {}, "java.lang.NoSuchMethodError"},
        {"wrong argument kinds", kHost, "showBanner", {3}, "TestHost.showBanner(I)V not found"},
        {"string where int belongs", kHost, "showInsertIdIndex", {std::string("0")}, "not found"},
        {"empty class name", "", "showBanner", {}, "bad host class name"},
        {"array class name", "[Lcom.game.common.TestHost;", "showBanner", {}, "bad host class name"},
        {"empty package part", "com..TestHost", "showBanner", {}, "bad host class name"},
        {"empty method", kHost, "", {}, "bad method name"},
        {"descriptor in method", kHost, "showBanner()V", {}, "bad method name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            host.callStatic(c.className, c.method, c.args);
            // Reached only when the call did not throw; ADD_FAILURE records the failure and lets
            // the remaining rows run.
            ADD_FAILURE() << "no failure";
        } catch (const HostCallFailed& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // A pending exception would spoil the next JNI call, so it must already be cleared when
        // HostCallFailed arrives.
        EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
        // The bridge is still sound after each failure.
        host.callStatic(kHost, "showBanner", {});
    }
    // Each row adds just the one showBanner that follows it; the failed calls are not counted.
    EXPECT_EQ(jvmtest::callInt("callCount"), int(cases.size()));
}

TEST_F(BridgeTest, FailingActivityCallsThrowHostCallFailed) {
    jvmtest::useActivity(1, 1);
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"failingInt", "host call failingInt failed: java.lang.IllegalStateException: activity refused"},
        {"getNothing", "activity method getNothing()I not found: java.lang.NoSuchMethodError"},
        {"get GGtype", "bad method name"},
    };
    for (auto& [method, expected] : cases) {
        SCOPED_TRACE(method);
        try {
            host.callActivityInt(method);
            ADD_FAILURE() << "no failure";
        } catch (const HostCallFailed& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
        // A good call after each failure shows that the activity and its methods can still be
        // used.
        EXPECT_EQ(host.callActivityInt("getGGtype"), 1);
    }
    // A null activity takes the current one away, and later int calls must fail and say so.
    engine::JniHost::setActivity(jvmtest::env(), nullptr);
    // EXPECT_THROW checks only the type, so the inner catch checks the text and throws the
    // exception on.
    EXPECT_THROW(
        try { host.callActivityInt("getGGtype"); } catch (const HostCallFailed& e) {
            EXPECT_NE(std::string(e.what()).find("no activity"), std::string::npos) << e.what();
            throw;
        },
        HostCallFailed);
}

// Calls a host method from its onFrame, the way the ad bridge does.
struct HostCaller : engine::Component {
    std::string method = "failing";
    int frames = 0;
    static void describe(engine::TypeInfo<HostCaller>& t) {
        t.field("method", &HostCaller::method).field("frames", &HostCaller::frames);
    }
    void onFrame() override {
        // Counted before the call, since failing throws out of onFrame and nothing after it would
        // run.
        ++frames;
        engine().host().callStatic(kHost, method, {});
    }
};

TEST_F(BridgeTest, ThrowingHostMethodEndsTheStepAndTheGameKeepsRunning) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    types.add<HostCaller>("HostCaller");
    engine::Engine e(types);
    e.setHost(&host);
    engine::LogCapture log(e.log());
    auto& caller = e.createObject("ADManager").addComponent<HostCaller>();

    e.runFrame(1.0 / 60);
    ASSERT_EQ(caller.frames, 1);
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("HostCaller on ADManager"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("java.lang.IllegalStateException: host refused"), std::string::npos)
        << log.lines()[0].text;

    // The component is neither removed nor switched off by its failure, so a method that works
    // must go through in the next frame with no new log line.
    caller.method = "showBanner";
    e.runFrame(1.0 / 60);
    EXPECT_EQ(caller.frames, 2);
    EXPECT_EQ(log.lines().size(), 1u);
    // The refused call of the first frame is not in the count.
    EXPECT_EQ(jvmtest::callInt("callCount"), 1);
}

TEST_F(BridgeTest, ManyCallsLeakNoReferencesOrMemory) {
    jvmtest::useActivity(3, 2);
    jvmtest::callVoid("countOnly");
    const std::string id = "插屏 id \xF0\x9F\x98\x80 with some length to it";
    // The mix covers static calls with one and with three strings, int answers and the failure
    // path. ASSERT_EQ returns from the lambda alone, so a wrong answer ends the burst and not the
    // test.
    auto burst = [&](int n) {
        for (int i = 0; i < n; ++i) {
            host.callStatic(kHost, "showInsertId", {id});
            if (i % 4 == 0) host.callStatic(kHost, "showNativeImage_selfId", {id, id, id, i});
            if (i % 8 == 0) {
                ASSERT_EQ(host.callActivityInt("getGGtype"), 3);
            }
            if (i % 100 == 0) {
                EXPECT_THROW(host.callStatic(kHost, "failing", {}), HostCallFailed);
            }
        }
    };
    burst(20000);  // JIT, caches and heap settle first
    const long before = jvmtest::nativeMemoryKiB();
    const int heapBefore = jvmtest::callInt("retainedHeapKiB");
    // This burst passes 100000 + 3 * 25000 = 175000 strings of 62 UTF-16 bytes. If each were kept,
    // the heap would grow by over 10 MiB, far above the limit of 512 KiB.
    burst(100000);
    const int heapAfter = jvmtest::callInt("retainedHeapKiB");
    const long after = jvmtest::nativeMemoryKiB();
    // A leaked local reference on this natively attached thread is a GC root forever: its
    // string stays on the heap, and its handle block in native memory.
    EXPECT_LT(heapAfter - heapBefore, 512) << "Java heap kept " << heapAfter - heapBefore << " KiB";
    EXPECT_LT(after - before, 4 * 1024) << "native memory grew from " << before << " KiB to " << after << " KiB";
    // -Xcheck:jni warns about JNI calls made while an exception is unchecked.
    const std::string out = jvmtest::vmOutput();
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
}

// Records host callbacks and the thread they came on.
struct Receiver : engine::Component {
    std::vector<std::string> threadArgs, texts;
    std::vector<std::thread::id> threads;
    static void describe(engine::TypeInfo<Receiver>& t) {
        t.method("onThread", &Receiver::onThread).method("onText", &Receiver::onText);
    }
    void onThread(const std::string& arg) {
        threadArgs.push_back(arg);
        threads.push_back(std::this_thread::get_id());
    }
    void onText(const std::string& arg) { texts.push_back(arg); }
};

TEST_F(BridgeTest, CallbacksFromEightJavaThreadsArriveOnTheMainThreadOnceAndInOrder) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    types.add<Receiver>("Receiver");
    engine::Engine e(types);
    engine::JniHost engineHost(e.messages());  // the engine's queue receives from now on
    e.setHost(&engineHost);
    auto& receiver = e.createObject("ADManager").addComponent<Receiver>();
    e.runFrame(1.0 / 60);

    constexpr int kThreads = 8, kEach = 500;
    // The loop below stops at the first empty queue, so it counts on the 4000 messages being
    // queued when this returns.
    jvmtest::sendFromThreads(kThreads, kEach);
    // A bounded number a frame: the whole burst takes a few dozen frames.
    for (int frame = 0; frame < 200 && !e.messages().empty(); ++frame) e.runFrame(1.0 / 60);

    ASSERT_EQ(receiver.threadArgs.size(), size_t(kThreads * kEach));
    std::map<int, int> next;  // thread -> the index it must send next
    // An argument reads thread:index, and a thread not seen before starts at 0 in the map. Each
    // thread's indexes must rise by one with no gap or repeat, so 3:17 is accepted only right
    // after 3:16, while different threads may mix freely.
    for (const std::string& a : receiver.threadArgs) {
        const int t = std::stoi(a.substr(0, a.find(':')));
        const int i = std::stoi(a.substr(a.find(':') + 1));
        ASSERT_EQ(i, next[t]) << "thread " << t << " out of order";
        next[t] = i + 1;
    }
    EXPECT_EQ(next.size(), size_t(kThreads));
    // The test thread runs the frames, so it is the main thread here.
    for (auto tid : receiver.threads) ASSERT_EQ(tid, std::this_thread::get_id());
    EXPECT_TRUE(e.messages().empty());
}

TEST_F(BridgeTest, NativeThreadIsAttachedForItsCallsAndDetachedAtExit) {
    const int threadsBefore = jvmtest::callInt("liveThreads");
    std::string error;
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the process, so the text is carried
        // out in error, which is read after join.
        try {
            host.callStatic(kHost, "showInsertIdIndex", {1});
            host.callStatic(kHost, "showInsertId", {std::string("from a native thread")});
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(error, "");
    ASSERT_EQ(jvmtest::callInt("callCount"), 2);
    EXPECT_EQ(jvmtest::recordedCall(1), "showInsertId from a native thread");
    // Had the worker stayed attached after it ended, the JVM would still count it as live.
    EXPECT_EQ(jvmtest::callInt("liveThreads"), threadsBefore);
}

}  // namespace
