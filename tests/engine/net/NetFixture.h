#pragma once
// Shared set-up: an engine for the log and the frame, a local server with every kind of
// answer the downloads must survive, and a bounded wait for results.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "TestImages.h"
#include "TestServer.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"

namespace nettest {

inline std::map<std::string, Answer> standardAnswers() {
    const std::string png = makePng(6, 4);
    const std::string huge(9u << 20, 'x');  // past the 8 MiB cap
    Answer redirectToFile{302, "", {"Location: file:///etc/hostname"}};
    Answer redirectToGood{302, "", {"Location: /good.png"}};
    Answer loop{302, "", {"Location: /loop"}};
    Answer stall{200, png};
    stall.stall = true;
    stall.stallAfter = 10;
    Answer trickle{200, png};
    trickle.trickleMs = 200;
    Answer undeclared{200, huge};
    undeclared.sendLength = false;
    Answer endless{200, std::string(64u << 10, 'y')};
    endless.sendLength = false;
    endless.endless = true;
    // With the default redirect protocols libcurl would follow this one.
    Answer redirectToFtp{302, "", {"Location: ftp://127.0.0.1:1/a.png"}};
    return {
        {"/good.png", {200, png, {"Content-Type: image/png"}}},
        {"/good.jpg", {200, makeJpeg(12, 10)}},
        {"/missing", {404, "not here"}},
        {"/error", {500, "broken"}},
        {"/truncated.png", {200, png.substr(0, png.size() / 2)}},
        {"/text", {200, "<html>an ad network's error page</html>", {"Content-Type: image/png"}}},
        {"/empty", {200, ""}},
        {"/huge-declared", {200, huge}},
        {"/huge-undeclared", undeclared},
        {"/giant.png", {200, makePng(5000, 1)}},
        {"/to-file", redirectToFile},
        {"/to-good", redirectToGood},
        {"/to-ftp", redirectToFtp},
        {"/endless", endless},
        {"/loop", loop},
        {"/stall", stall},
        {"/trickle", trickle},
    };
}

// The downloader the cases run against. Each test program that compiles them defines it: the
// platform's (libcurl) in the net tests, the Java side's in the JVM tests.
std::unique_ptr<engine::Downloader> downloaderUnderTest(const engine::DownloadSettings& settings);

// Short enough that the slow answers end within a few seconds.
inline engine::DownloadSettings testSettings() {
    engine::DownloadSettings s;
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 2000;
    s.lowSpeedBytesPerSecond = 1000;
    s.lowSpeedSeconds = 1;
    s.maxConnections = 32;
    return s;
}

struct NetFixture : ::testing::Test {
    NetFixture() { engine::registerCoreTypes(types); }

    // Calls step until done() holds; false if it has not after a generous bound. This bounds
    // a broken test; it measures nothing.
    static bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    engine::TypeRegistry types;
    TestServer server{standardAnswers()};
};

}  // namespace nettest
