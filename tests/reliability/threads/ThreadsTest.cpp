// Work that crosses threads: host messages posted from several threads while frames run, and
// image downloads whose worker runs while the main thread requests, cancels and collects.
// Build with the tsan preset to have the thread sanitizer watch them (docs/reliability.md).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestImages.h"
#include "TestServer.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/net/ImageDownloader.h"
#include "engine/net/NetSystem.h"

namespace {

// Receives "THREAD:SEQUENCE" and notes any message out of its sender's order.
struct Inbox : engine::Component {
    std::map<int, int> next;  // expected sequence number by sender
    int received = 0;
    int outOfOrder = 0;

    // Splits text such as "2:17" into sender 2 and number 17. A sender not seen before gets 0 from
    // the map, so its first message must carry 0.
    void Take(const std::string& text) {
        const auto colon = text.find(':');
        const int thread = std::stoi(text.substr(0, colon)), seq = std::stoi(text.substr(colon + 1));
        if (seq != next[thread]) ++outOfOrder;
        // Expect the number after the one that came, not after the one missed, so a single gap
        // counts once instead of marking the rest of that sender's messages.
        next[thread] = seq + 1;
        ++received;
    }
    static void describe(engine::TypeInfo<Inbox>& t) { t.method("Take", &Inbox::Take); }
};

// Calls step until done() holds, or gives up after a generous bound that only stops a broken
// test; it measures nothing.
template <class Done, class Step>
bool waitUntil(Done done, Step step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the first step, so a condition that already holds takes no
    // step at all.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(Threads, HostMessagesFromSeveralThreadsArriveOnceInTheirOrder) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    types.add<Inbox>("Inbox");
    // The engine is declared before the posters, which hold a reference to it, and the threads are
    // joined before it goes out of scope.
    engine::Engine e(types);
    Inbox& inbox = e.createObject("Inbox").addComponent<Inbox>();
    engine::LogCapture lines(e.log());

    constexpr int kThreads = 4, kEach = 2000, kStrayEvery = 100;
    // A starting gate: each poster adds one and spins until the count reaches 4, so an early
    // thread cannot finish before the others begin.
    std::atomic<int> started{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            ++started;
            while (started < kThreads) std::this_thread::yield();  // all post at once
            for (int i = 0; i < kEach; ++i) {
                e.messages().post({"Inbox", "Take", std::to_string(t) + ":" + std::to_string(i)});
                // A stray goes out at i = 0, 100, ... 1900, which is 20 for each thread and 80 in
                // all. Each is followed by ordinary messages from the same sender.
                if (i % kStrayEvery == 0) e.messages().post({"Nobody", "Take", "lost"});
                (void)e.messages().empty();
            }
        });
    // Frames run while the posters are still posting, so posting and delivery overlap. The
    // counters in the inbox are plain integers, which relies on Take being called from within
    // runFrame on this thread.
    const bool all = waitUntil([&] { return inbox.received == kThreads * kEach; }, [&] { e.runFrame(1.0 / 60); });
    for (auto& p : posters) p.join();
    // One more frame after the last post: a message delivered a second time would push the count
    // past 8000 here.
    e.runFrame(1.0 / 60);

    EXPECT_TRUE(all) << inbox.received << " of " << kThreads * kEach << " delivered";
    EXPECT_EQ(inbox.received, kThreads * kEach) << "none twice";
    EXPECT_EQ(inbox.outOfOrder, 0);
    EXPECT_EQ(lines.count("no active object of that name"), kThreads * kEach / kStrayEvery);
    EXPECT_TRUE(e.messages().empty());
}

struct Downloads : ::testing::Test {
    // Short limits, so a transfer that stalls gives up in seconds, and eight connections, so that
    // several transfers can overlap.
    static engine::DownloadSettings settings() {
        engine::DownloadSettings s;
        s.connectTimeoutMs = 2000;
        s.totalTimeoutMs = 2000;
        s.lowSpeedBytesPerSecond = 1000;
        s.lowSpeedSeconds = 1;
        s.maxConnections = 8;
        return s;
    }
    static std::map<std::string, nettest::Answer> answers() {
        nettest::Answer stall{200, nettest::makePng(6, 4)};
        stall.stall = true;
        stall.stallAfter = 10;
        return {{"/a.png", {200, nettest::makePng(6, 4)}},
                {"/b.jpg", {200, nettest::makeJpeg(12, 10)}},
                {"/missing", {404, "not here"}},
                {"/text", {200, "<html>not a picture</html>"}},
                {"/stall", stall}};
    }
    // A member of the fixture, so it is destroyed after the locals of the test body: a downloader
    // or engine goes first, while the server still exists.
    nettest::TestServer server{answers()};
};

TEST_F(Downloads, WorkerAndCallersShareNothingUnguarded) {
    engine::ImageDownloader d(settings());
    // "/a.png" is listed twice, so the same address is requested under many separate ids, 16 of
    // the 40.
    const std::vector<std::string> paths = {"/a.png", "/b.jpg", "/missing", "/text", "/a.png"};
    std::map<engine::RequestId, std::string> wanted;
    std::set<engine::RequestId> cancelled;
    std::atomic<bool> done{false};
    // Another thread asks how much is outstanding the whole time, as the header allows.
    std::thread watcher([&] {
        while (!done) {
            (void)d.outstanding();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 40; ++i) {
        const std::string path = paths[size_t(i) % paths.size()];
        const engine::RequestId id = d.request(server.url(path));
        wanted[id] = path;
        // Cancels i = 3, 10, 17, 24, 31 and 38, which between them hit each of the four distinct
        // paths. The cancel follows the request at once, so it may meet the worker at different
        // stages.
        if (i % 7 == 3) {
            d.cancel(id);
            cancelled.insert(id);
        }
    }
    // An address that is not fetched must still be reported, as a failure. The label "refused"
    // matches neither picture path, so the check below expects an error.
    wanted[d.request("file:///etc/hostname")] = "refused";

    std::map<engine::RequestId, engine::ImageResult> got;
    int twice = 0;
    const bool all = waitUntil([&] { return d.outstanding() == 0; }, [&] {
        // The count is read before the result is stored, since the comma orders the two. The other
        // way round every id would look like a repeat.
        for (engine::FinishedDownload& f : d.takeFinished()) twice += got.count(f.id) ? 1 : 0, got[f.id] = f.result;
    });
    // The wait tests its condition before it collects, so anything that became ready after the
    // last step is taken here.
    for (engine::FinishedDownload& f : d.takeFinished()) twice += got.count(f.id) ? 1 : 0, got[f.id] = f.result;
    // Must come before the join, or the watcher would loop for ever.
    done = true;
    watcher.join();

    EXPECT_TRUE(all);
    EXPECT_EQ(twice, 0);
    for (const auto& [id, path] : wanted) {
        if (cancelled.count(id)) {
            EXPECT_EQ(got.count(id), 0u) << "cancelled " << path << " was reported";
            continue;
        }
        // Stops the test if the id is absent, because the lookup below would otherwise insert an
        // empty result and examine that.
        ASSERT_EQ(got.count(id), 1u) << path << " never reported";
        const engine::ImageResult& r = got[id];
        if (path == "/a.png" || path == "/b.jpg") EXPECT_TRUE(r.ok()) << path << ": " << r.reason;
        else EXPECT_FALSE(r.ok()) << path;
    }
}

TEST_F(Downloads, DestroyedWhileTransfersAreUnderWay) {
    for (int round = 0; round < 3; ++round) {
        // Built anew in each round and destroyed at its end with nothing collected, so the
        // destructor has to deal with whatever is queued, running or finished.
        engine::ImageDownloader d(settings());
        for (int i = 0; i < 6; ++i) d.request(server.url(i % 2 ? "/stall" : "/a.png"));
        // Waits 0, 20 and 40 ms. The first round destroys the downloader right after the requests.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 20));  // vary where it stops
    }
    SUCCEED() << "no hang, no crash, no report";
}

TEST_F(Downloads, EngineDeliversOnTheMainThreadDuringFrames) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::Engine e(types);
    auto& net = e.addSystem<engine::NetSystem>(e, settings());
    const std::thread::id mainThread = std::this_thread::get_id();
    int delivered = 0, offThread = 0;
    // i = 0, 3, 6 and 9 ask for the missing file, the other eight for the picture. Failures must
    // reach their callback too, hence 12 deliveries.
    for (int i = 0; i < 12; ++i)
        net.download(server.url(i % 3 ? "/a.png" : "/missing"), [&](const engine::ImageResult&) {
            ++delivered;
            if (std::this_thread::get_id() != mainThread) ++offThread;
        });
    EXPECT_TRUE(waitUntil([&] { return net.outstanding() == 0; }, [&] { e.runFrame(1.0 / 60); }));
    EXPECT_EQ(delivered, 12);
    EXPECT_EQ(offThread, 0);
}

}  // namespace
