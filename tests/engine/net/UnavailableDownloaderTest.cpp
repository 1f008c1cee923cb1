// A build without a transfer engine (GRIMBY_DOWNLOADER=none): every download fails within the
// frame with a reason the log shows, a refused address still reads as refused, and nothing stays
// outstanding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetSystem.h"

using namespace engine;

namespace {

// The sink writes to errors through this, and it is added in the constructor body, when all
// members already exist. Only lines at Error level are kept.
struct WithoutDownloader : ::testing::Test {
    WithoutDownloader() {
        registerCoreTypes(types);
        e.log().addSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    TypeRegistry types;
    Engine e{types};
    // No settings and no downloader are passed, so the system uses whatever the build provides by
    // default.
    NetSystem& net = e.addSystem<NetSystem>(e);
    std::vector<std::string> errors;
};

TEST_F(WithoutDownloader, EachDownloadFailsInTheFrameWithALoggedReason) {
    struct Case {
        std::string url;
        FetchError error;
        std::string reason;
    };
    // The reason is matched as a part of the full text. Addresses that break a rule must report
    // RefusedAddress, so that check has to come before the missing downloader is reported.
    const std::vector<Case> cases = {
        {"https://ads.example/banner.png", FetchError::Network, "this build has no downloader"},
        {"http://127.0.0.1:1/a.png", FetchError::Network, "this build has no downloader"},
        {"ftp://ads.example/a.png", FetchError::RefusedAddress, "only http and https"},
        {"https://ads.example/a b.png", FetchError::RefusedAddress, "space or control character"},
        {"", FetchError::RefusedAddress, "empty address"},
    };
    // Both vectors are sized before the requests because the callbacks write by index. The counts
    // catch a result delivered twice, which the results alone would hide.
    std::vector<ImageResult> results(cases.size());
    std::vector<int> calls(cases.size(), 0);
    for (std::size_t i = 0; i < cases.size(); ++i)
        net.download(cases[i].url, [&, i](const ImageResult& r) { results[i] = r, ++calls[i]; });
    // A single frame has to deliver every result; there is no waiting loop, as nothing is being
    // transferred.
    e.runFrame(1.0 / 60);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(calls[i], 1);
        EXPECT_EQ(results[i].error, cases[i].error);
        EXPECT_NE(results[i].reason.find(cases[i].reason), std::string::npos) << results[i].reason;
    }
    EXPECT_EQ(net.outstanding(), 0u);
    EXPECT_EQ(net.downloader().outstanding(), 0u);
    // One line per failed download, checked before errors[0] is read. The first line belongs to
    // the first request, so failures are expected in the order they were asked for.
    ASSERT_EQ(errors.size(), cases.size());
    EXPECT_NE(errors[0].find("https://ads.example/banner.png"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("this build has no downloader"), std::string::npos) << errors[0];
}

TEST_F(WithoutDownloader, ACancelledDownloadIsNeverReported) {
    int calls = 0;
    const RequestId id = net.download("https://ads.example/banner.png", [&](const ImageResult&) { ++calls; });
    // The download is bound to fail, but its result is not delivered until the frame runs, so
    // cancelling now must still silence it.
    net.cancel(id);
    e.runFrame(1.0 / 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(net.downloader().outstanding(), 0u);
}

}  // namespace
