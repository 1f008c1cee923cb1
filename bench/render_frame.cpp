// The desktop game on Mesa's software renderer (SDL's offscreen driver when there is no display).
//
// FrameAt720p / FrameAt360p: a minute of play at 1280 x 720 (and at 640 x 360) — the autonomous
// player going through the level from its begin panel — each frame the game's update, the
// drawing and the swap, with the renderer's one-frame queue bounding how far the rasteriser may
// lag. Reports the median and the 99th percentile of the frame, the CPU time of the whole
// process per frame (the rasteriser's threads included: on a shared machine the steadier
// figure), the most draw calls and triangles of the scene in any frame of it (its busiest view),
// and the process's peak resident memory after it.
//
// StartToFirstFrame: a fresh `grimby play` process, from the fork to the moment it says its
// first frame is finished (the screenshot written after that is not timed), for the start-up
// scene and for the level.
//
// PeakMemoryOfPlay: the peak resident memory of a `grimby play` process drawing 10 s of the
// level at 1280 x 720.
//
// The grimby binary is found beside the benchmarks (../app/grimby) or by GRIMBY_BIN.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Host.h"
#include "engine/host/SimulatedHost.h"
#include "engine/platform/Window.h"
#include "engine/render/HostOverlayView.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/bot/AutoPlayer.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void quietDefaults() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("GRIMBY_CONTENT")) setenv("GRIMBY_CONTENT", GRIMBY_CONTENT, 0);
}

std::string freshDir(const char* name) {
    fs::path p = fs::temp_directory_path() / (std::string("grimby-bench-") + name + "-" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(q * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double processCpuSeconds() {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

void frameOfPlay(benchmark::State& state, int width, int height) {
    quietDefaults();
    const int frames = int(state.range(0));
    std::string data = freshDir("frame");
    app::Options opts;
    opts.dataDir = data;
    opts.scene = 1;

    engine::platform::Window window;
    engine::platform::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.vsync = false;
    std::string why;
    if (!window.open(wo, &why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    app::GameSetup game(opts);
    engine::Engine& e = game.engine();
    auto host = app::makeSimulatedHost(e, opts);
    auto* simulated = dynamic_cast<engine::SimulatedHost*>(host.get());
    game.setHost(std::move(host));
    engine::gl::Renderer renderer(e);
    if (!renderer.init(&engine::platform::Window::procAddress, window.isEs(), &why)) {
        state.SkipWithError(("renderer: " + why).c_str());
        return;
    }
    if (auto* ui = e.findSystem<engine::UiSystem>()) ui->screenSize = engine::Vec2(float(width), float(height));
    if (!game.start()) {
        state.SkipWithError("the level did not load");
        return;
    }
    std::unique_ptr<engine::HostOverlayView> overlay;
    if (simulated) overlay = std::make_unique<engine::HostOverlayView>(*simulated);
    game::AutoPlayer::Settings settings;
    settings.seed = 1;
    game::AutoPlayer bot(e, settings);

    std::vector<double> ms;
    ms.reserve(size_t(frames));
    int meshes = 0, drawCalls = 0, triangles = 0;
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            bot.beforeFrame(1.0 / 60);
            e.runFrame(1.0 / 60);
            std::vector<engine::OverlayDraw> draws;
            if (overlay) {
                overlay->update(e.clock().realTime());
                draws = overlay->draws(engine::Vec2(float(width), float(height)));
            }
            renderer.drawFrame(window.width(), window.height(), &draws);
            window.swap();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            meshes = std::max(meshes, renderer.stats().meshes);
            // The busiest view the player's minute passes through.
            drawCalls = std::max(drawCalls, renderer.stats().drawCalls);
            triangles = std::max(triangles, renderer.stats().triangles);
        }
        renderer.finish();
    }
    const double cpuMsPerFrame = (processCpuSeconds() - cpu0) * 1000.0 / double(std::max(frames, 1));
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
    state.counters["cpu_ms_per_frame"] = cpuMsPerFrame;
    state.counters["meshes"] = meshes;
    state.counters["draw_calls_max"] = drawCalls;
    state.counters["triangles_max"] = triangles;
    state.counters["keys"] = bot.keysTaken();
    state.counters["won"] = bot.won() ? 1 : 0;
    state.counters["peak_rss_mb"] = double(ru.ru_maxrss) / 1024.0;
    state.SetLabel(renderer.glVersion());
    std::error_code ec;
    fs::remove_all(data, ec);
}
void BM_FrameAt720p(benchmark::State& state) { frameOfPlay(state, 1280, 720); }
void BM_FrameAt360p(benchmark::State& state) { frameOfPlay(state, 640, 360); }
// A minute of game time at 60 frames a second.
BENCHMARK(BM_FrameAt720p)->Arg(3600)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FrameAt360p)->Arg(3600)->Iterations(1)->Unit(benchmark::kSecond);

std::string grimbyBinary() {
    if (const char* b = std::getenv("GRIMBY_BIN")) return b;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "app" / "grimby").string();
}

struct Run {
    bool ok = false;
    double firstFrameMs = 0;  // fork to the "first frame drawn" line
    double peakMb = 0;
    std::string error;
};

// Runs grimby play with these arguments, reading its standard error for the first-frame line.
Run runPlay(const std::vector<std::string>& args) {
    Run r;
    std::string bin = grimbyBinary();
    if (access(bin.c_str(), X_OK) != 0) {
        r.error = "no grimby at " + bin + " (set GRIMBY_BIN)";
        return r;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        r.error = "pipe";
        return r;
    }
    std::vector<std::string> all = {bin, "play"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 1);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string seen;
    char buf[4096];
    bool marked = false;
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
        if (!marked && seen.find("first frame drawn") != std::string::npos) {
            r.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            marked = true;
        }
    }
    close(fds[0]);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    r.peakMb = double(ru.ru_maxrss) / 1024.0;
    r.ok = marked && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok) r.error = "grimby play failed: " + seen.substr(0, 400);
    return r;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    quietDefaults();
    std::string data = freshDir("start");
    std::string shot = data + "/shot.png";
    std::vector<double> ms;
    for (auto _ : state) {
        Run r = runPlay({"--scene", std::to_string(state.range(0)), "--data", data, "--frames", "1", "--screenshot", shot});
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        ms.push_back(r.firstFrameMs);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["max_ms"] = percentile(ms, 1.0);
    state.SetLabel(state.range(0) == 0 ? "start-up scene" : "level");
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfPlay(benchmark::State& state) {
    quietDefaults();
    std::string data = freshDir("memory");
    std::string shot = data + "/shot.png";
    Run r;
    for (auto _ : state) {
        r = runPlay({"--scene", "1", "--data", data, "--frames", std::to_string(state.range(0)), "--screenshot", shot});
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            break;
        }
    }
    state.counters["peak_rss_mb"] = r.peakMb;
    std::error_code ec;
    fs::remove_all(data, ec);
}
// 10 s of the level at 60 frames a second.
BENCHMARK(BM_PeakMemoryOfPlay)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
