// Downloads against a local server: every way an answer can go wrong ends as a clear failure,
// and results arrive only on the main thread, only once.
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <optional>

#include "NetFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using nettest::NetFixture;

namespace {

// The JVM tests compile these cases again for the Java side's downloader, under their own name.
#ifndef GRIMBY_DOWNLOAD_SUITE
#define GRIMBY_DOWNLOAD_SUITE Download
#endif
// The type registry and the server live in the base, so they are built before the engine and
// outlive it. Within this struct e must stay ahead of net, which is constructed from it.
struct GRIMBY_DOWNLOAD_SUITE : NetFixture {
    Engine e{types};
    NetSystem net{e, nettest::downloaderUnderTest(nettest::testSettings())};

    // Requests every url at once, then polls until all have answered.
    std::vector<std::optional<ImageResult>> fetchAll(const std::vector<std::string>& urls) {
        // Sized once before the first request, because each callback writes to its own index
        // through a reference. An empty optional means that url has not answered yet.
        std::vector<std::optional<ImageResult>> out(urls.size());
        for (size_t i = 0; i < urls.size(); ++i)
            net.download(urls[i], [&out, i](const ImageResult& r) {
                EXPECT_FALSE(out[i].has_value()) << "delivered twice";
                out[i] = r;
            });
        // Callbacks run inside net.poll(), so the wait has to keep calling it; sleeping alone
        // would never bring the outstanding count to zero.
        bool all = waitUntil([&] { return net.outstanding() == 0; }, [&] { net.poll(); });
        EXPECT_TRUE(all) << "downloads still outstanding";
        return out;
    }
};

// A port on loopback that nothing listens on.
int closedPort() {
    // The zeroed address asks the kernel for a free port, and getsockname reads back which one it
    // chose. The socket is closed without ever listening, so a connection to that port is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace

TEST_F(GRIMBY_DOWNLOAD_SUITE, EachKindOfAnswerEndsAsExpected) {
    // The status is the one of the final answer: /to-good expects 200, not the 302 that came
    // first. Cases that end before a usable answer, or whose status says nothing about the
    // outcome, use -1.
    struct Case {
        std::string url;
        FetchError expected;
        int status;  // -1: not checked
        int width;   // of the picture on success
    };
    const std::string base = server.url("");
    // The slow answers are tuned against testSettings. /trickle sends one byte every 200 ms, about
    // 5 bytes per second against a floor of 1000, and /stall goes quiet after 10 bytes. The two
    // huge bodies are 9 MiB against a cap of 8 MiB, one with a Content-Length and one without, so
    // both the declared size and the bytes received have to be checked.
    const std::vector<Case> cases = {
        {base + "/good.png", FetchError::None, 200, 6},
        {base + "/good.jpg", FetchError::None, 200, 12},
        {"HTTP://127.0.0.1:" + std::to_string(server.port()) + "/good.png", FetchError::None, 200, 6},
        {base + "/to-good", FetchError::None, 200, 6},
        {base + "/missing", FetchError::HttpStatus, 404, 0},
        {base + "/error", FetchError::HttpStatus, 500, 0},
        {base + "/truncated.png", FetchError::NotAnImage, 200, 0},
        {base + "/text", FetchError::NotAnImage, 200, 0},
        {base + "/empty", FetchError::NotAnImage, 200, 0},
        {base + "/giant.png", FetchError::ImageTooLarge, 200, 0},
        {base + "/huge-declared", FetchError::TooLarge, -1, 0},
        {base + "/huge-undeclared", FetchError::TooLarge, -1, 0},
        {base + "/to-file", FetchError::RefusedAddress, -1, 0},
        {base + "/to-ftp", FetchError::RefusedAddress, -1, 0},
        {base + "/endless", FetchError::TooLarge, -1, 0},
        {base + "/loop", FetchError::TooManyRedirects, -1, 0},
        {base + "/stall", FetchError::TimedOut, -1, 0},
        {base + "/trickle", FetchError::TimedOut, -1, 0},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/good.png", FetchError::Network, -1, 0},
    };
    std::vector<std::string> urls;
    for (auto& c : cases) urls.push_back(c.url);
    // All 19 urls are requested together, fewer than the 32 connections in testSettings, so the
    // slow cases can overlap instead of adding up their timeouts.
    auto results = fetchAll(urls);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Stops the test here if an answer never came, since the next line dereferences the
        // optional.
        ASSERT_TRUE(results[i]) << c.url;
        const ImageResult& r = *results[i];
        EXPECT_EQ(r.error, c.expected) << c.url << ": got " << toText(r.error) << " (" << r.reason << ")";
        if (c.status >= 0) {
            EXPECT_EQ(r.httpStatus, c.status) << c.url;
        }
        if (c.expected == FetchError::None) {
            EXPECT_EQ(r.image.width, c.width) << c.url;
            EXPECT_EQ(r.image.rgba.size(), size_t(r.image.width * r.image.height * 4)) << c.url;
        } else {
            EXPECT_TRUE(r.image.rgba.empty()) << c.url << ": a failure carries no picture";
        }
    }
    // The redirect loop was cut at the limit: the first request plus five redirects.
    auto seen = server.requested();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "/loop"), 6);
}

TEST_F(GRIMBY_DOWNLOAD_SUITE, RefusedAddressesNeverReachTheNetwork) {
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    // Besides foreign schemes, the list holds addresses that are nearly valid: no scheme, no host,
    // a leading space, a line break that would smuggle in a header, and a path of 5000 characters.
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "ftp://" + hostPort + "/good.png",
        "dict://" + hostPort + "/",
        "gopher://" + hostPort + "/",
        "javascript:alert(1)",
        "//" + hostPort + "/good.png",
        "http://",
        " http://" + hostPort + "/good.png",
        "http://" + hostPort + "/good.png\r\nX-Injected: 1",
        "http://" + hostPort + "/" + std::string(5000, 'a'),
    };
    // Nothing may be delivered before poll, so a caller can finish its own set-up after download()
    // without being re-entered. One poll then has to deliver all 11 refusals, as there is no
    // transfer to wait for.
    int calls = 0;
    for (auto& url : refused)
        net.download(url, [&, url](const ImageResult& r) {
            ++calls;
            EXPECT_EQ(r.error, FetchError::RefusedAddress) << url << ": " << r.reason;
        });
    EXPECT_EQ(calls, 0) << "even a refusal arrives through poll, never inside download()";
    net.poll();
    EXPECT_EQ(calls, int(refused.size()));
    EXPECT_TRUE(server.requested().empty());
}

TEST_F(GRIMBY_DOWNLOAD_SUITE, ResultsArriveOnTheMainThreadOnceAndInsideTheFrame) {
    // Registering the system with the engine lets runFrame drive it. The fixture's own net is not
    // registered and would need explicit poll calls.
    auto& system = e.addSystem<NetSystem>(e, nettest::downloaderUnderTest(nettest::testSettings()));
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    std::vector<std::int64_t> frames;
    for (const char* path : {"/good.png", "/missing", "/to-good"})
        system.download(server.url(path), [&](const ImageResult&) {
            threads.push_back(std::this_thread::get_id());
            frames.push_back(e.clock().frameCount());
        });
    ASSERT_TRUE(waitUntil([&] { return system.outstanding() == 0; }, [&] { e.runFrame(1.0 / 60); }));
    ASSERT_EQ(threads.size(), 3u);
    for (auto id : threads) EXPECT_EQ(id, mainThread);
    // The requests are made before any frame has run, so a callback fired from inside download()
    // would record a count of 0.
    for (auto f : frames) EXPECT_GT(f, 0) << "delivered by a frame, not at request time";
}

TEST_F(GRIMBY_DOWNLOAD_SUITE, FailuresAreLoggedWithTheAddressAndTheReason) {
    LogCapture log(e.log());
    // The last address is 1019 characters long with a raw newline after the path, so it tests both
    // the escaping and the shortening of the logged text.
    fetchAll({server.url("/missing"), server.url("/good.png"), "file:///etc/passwd\n" + std::string(1000, 'z')});
    std::string notFound, refused;
    int errors = 0;
    for (auto& l : log.lines()) {
        if (l.level != LogLevel::Error) continue;
        ++errors;
        // Lines are matched by address and not by position, because downloads may finish in any
        // order.
        if (l.text.find(server.url("/missing")) != std::string::npos) notFound = l.text;
        if (l.text.find("file:///etc/passwd") != std::string::npos) refused = l.text;
    }
    EXPECT_EQ(errors, 2) << "the good picture logs no error";
    EXPECT_NE(notFound.find("404"), std::string::npos) << notFound;
    // The search text holds a literal backslash followed by x0a. An unescaped newline would let an
    // address forge a log line of its own.
    EXPECT_NE(refused.find("file:///etc/passwd\\x0a"), std::string::npos) << "control characters escaped: " << refused;
    EXPECT_EQ(refused.find('\n'), std::string::npos);
    EXPECT_LT(refused.size(), 600u) << "a hostile address cannot flood the log";
}

TEST_F(GRIMBY_DOWNLOAD_SUITE, CancelledAndOrphanedRequestsNeverCallBack) {
    struct Holder : Component {
        static void describe(TypeInfo<Holder>&) {}
    };
    types.add<Holder>("Holder");
    auto& obj = e.createObject("Panel");
    auto& holder = obj.addComponent<Holder>();

    // Any increment of stale is a failure, while fresh counts the one request that should succeed.
    int stale = 0, fresh = 0;
    RequestId stalled = net.download(server.url("/stall"), [&](const ImageResult&) { ++stale; });
    // This refusal is already decided but waits for the next poll, so cancelling it has to drop a
    // finished result and not just a running transfer.
    RequestId refused = net.download("file:///etc/passwd", [&](const ImageResult&) { ++stale; });
    net.download(server.url("/good.png"), holder, [&](const ImageResult&) { ++stale; });
    net.cancel(stalled);
    net.cancel(refused);
    net.cancel(12345);  // unknown: ignored
    // The third request is never cancelled by id. Its callback must be dropped because the
    // component that owns it is gone.
    e.destroy(obj);
    e.runFrame(1.0 / 60);  // the holder is gone at the end of this frame

    // A new request proves that the system still delivers after the cancellations. Waiting for it
    // also gives a stale callback several polls in which to show itself.
    net.download(server.url("/good.png"), [&](const ImageResult& r) { fresh += r.ok(); });
    ASSERT_TRUE(waitUntil([&] { return net.outstanding() == 0; }, [&] { net.poll(); }));
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(stale, 0);
}

TEST_F(GRIMBY_DOWNLOAD_SUITE, AFailingCallbackIsLoggedAgainstItsOwnerAndOthersStillRun) {
    struct Holder : Component {
        static void describe(TypeInfo<Holder>&) {}
    };
    types.add<Holder>("Holder");
    auto& holder = e.createObject("Panel").addComponent<Holder>();
    LogCapture log(e.log());
    int after = 0;
    // One callback throws with an owner and one without, to cover both ways of logging the
    // failure. Neither exception may escape poll, or the later callback would be lost and the test
    // would abort.
    net.download(server.url("/good.png"), holder, [](const ImageResult&) { throw std::runtime_error("no texture"); });
    net.download(server.url("/good.png"), [](const ImageResult&) { throw std::runtime_error("plain boom"); });
    net.download(server.url("/good.jpg"), [&](const ImageResult&) { ++after; });
    ASSERT_TRUE(waitUntil([&] { return net.outstanding() == 0; }, [&] { net.poll(); }));
    EXPECT_EQ(after, 1);
    bool owned = false, plain = false;
    for (auto& l : log.lines()) {
        // The owner's name and the message have to be in the same line, otherwise the log would
        // not tell which object failed.
        owned |= l.text.find("Panel") != std::string::npos && l.text.find("no texture") != std::string::npos;
        plain |= l.text.find("plain boom") != std::string::npos;
    }
    EXPECT_TRUE(owned);
    EXPECT_TRUE(plain);
}
