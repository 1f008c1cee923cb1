/*
 * Checks that stored values survive a restart, a damaged file and a killed process, and that host
 * messages posted from several threads arrive once and in order. The store tests open a new
 * KeyValueStore on the same directory, so what they read has to come from the file. The queue
 * tests post from other threads while the main thread runs frames, and delivery happens inside
 * those frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Probe.h"
#include "engine/core/FileIO.h"

using namespace engine;

namespace {

// Per process: another checkout's suite may be running the same test at the same time.
std::string freshDir(const std::string& name) {
    auto dir = std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
    // Process numbers are reused, so a directory left by an earlier run may bear this name; it is
    // emptied before use.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(KeyValueStoreTest, ValuesPersistAndAnUnreadableFileIsKeptAside) {
    std::string dir = freshDir("kv_persist");
    {
        KeyValueStore s(dir);
        EXPECT_FALSE(s.get("a"));
        EXPECT_TRUE(s.set("a", 14));
        EXPECT_TRUE(s.set("b", -3));
    }
    // The first store is gone by now, so these values can only come from its file.
    KeyValueStore again(dir);
    EXPECT_EQ(again.getOr("a", 0), 14);
    EXPECT_EQ(again.getOr("b", 0), -3);

    // Replaces the good file with text that is not JSON. The next store must open empty, log one
    // line and move the old bytes aside.
    writeFileAtomically(again.path(), "{not json");
    Log log;
    LogCapture cap(log);
    KeyValueStore broken(dir, &log);
    EXPECT_FALSE(broken.get("a"));
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(again.path() + ".unreadable")) << "the old bytes are not lost";
}

TEST(KeyValueStoreTest, SurvivesBeingKilledMidWrite) {
    // A child writes the store in a loop; we kill it at varying moments. Every time, the file
    // must read back whole, holding a value the child had finished writing.
    std::string dir = freshDir("kv_kill");
    { KeyValueStore(dir).set("n", 0); }
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore s(dir);
            int n = s.getOr("n", 0);
            // The loop never ends, so the child cannot fall back into the test runner; only the
            // kill stops it. It may hit between the two writes, so just "n" is checked.
            for (;;) s.set("n", ++n), s.set("m", n);
        }
        // Waits between 200 and 2000 microseconds, in 13 steps of 150, to hit different points of
        // a write.
        usleep(200 + 150 * (round % 13));
        kill(child, SIGKILL);
        int status;
        // Waits until the child is really gone, so that it cannot write while the parent reads the
        // file.
        waitpid(child, &status, 0);
        Log log;
        LogCapture cap(log);
        KeyValueStore s(dir, &log);
        // The streamed part is evaluated only when the check fails, so texts()[0] is not touched
        // while the list is empty.
        EXPECT_TRUE(cap.lines().empty()) << "round " << round << ": " << cap.texts()[0];
        ASSERT_TRUE(s.get("n")) << "round " << round;
    }
}

TEST(MessageQueueTest, MessagesFromSeveralThreadsArriveOnceInOrderPerSender) {
    probe::Fixture f;
    struct Receiver : Component {
        std::map<std::string, std::vector<int>>* got = nullptr;
        static void describe(TypeInfo<Receiver>& t) { t.method("Take", &Receiver::Take); }
        // Splits "t3:17" into sender "t3" and number 17. Frames run on the main thread, so the map
        // needs no lock although the posts come from others.
        void Take(const std::string& s) {
            auto colon = s.find(':');
            (*got)[s.substr(0, colon)].push_back(std::stoi(s.substr(colon + 1)));
        }
    };
    f.types.add<Receiver>("Receiver");
    Engine e(f.types);
    std::map<std::string, std::vector<int>> got;
    e.createObject("ADManager").addComponent<Receiver>().got = &got;
    constexpr int kThreads = 6, kEach = 400;
    // Holds the threads back until all of them exist, so that their posts overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) e.messages().post({"ADManager", "Take", "t" + std::to_string(t) + ":" + std::to_string(i)});
        });
    go = true;
    // Runs frames while the senders are still posting. The limit of 2000 turns a lost message into
    // a failed check below instead of an endless loop.
    for (int frame = 0; frame < 2000 && !(e.messages().empty() && int(got.size()) == kThreads &&
                                          std::all_of(got.begin(), got.end(), [](auto& p) { return p.second.size() == kEach; }));
         ++frame)
        e.runFrame(0.001);
    for (auto& t : threads) t.join();
    // After the join nothing new can arrive, so this only drains what is left.
    for (int frame = 0; frame < 2000 && !e.messages().empty(); ++frame) e.runFrame(0.001);  // a bounded number a frame
    e.runFrame(0.001);
    ASSERT_EQ(int(got.size()), kThreads);
    for (auto& [sender, seq] : got) {
        ASSERT_EQ(int(seq.size()), kEach) << sender;
        // Order is promised for each sender, not between senders: the n-th entry must be n, which
        // also rules out gaps and repeats.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seq[size_t(i)], i) << sender;
    }
}

TEST(MessageQueueTest, AMessageForNoActiveObjectIsLogged) {
    probe::Fixture f;
    Engine e(f.types);
    LogCapture log(e.log());
    e.messages().post({"Nobody", "Ping", ""});
    e.runFrame(0.02);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("Nobody"), std::string::npos);
}

}  // namespace
