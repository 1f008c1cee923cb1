// The soak: the autonomous player wins game after game, restarting from the victory panel each
// time, for an hour of simulated time with Grimby on. The process measures its own memory at
// the first game boundary after one simulated minute and at the end, both at the same point of
// a game (just restarted), and fails when the live heap has grown by more than 2 MB. Under
// the address sanitizer any report ends the run; leaks are reported at exit.
//
//   reliability_soak [SECONDS=3600] [SEED=3]
#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/Host.h"
#include "app/Sim.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
// From the sanitizer runtime; declared here since not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_print_memory_profile(std::size_t top_percent, std::size_t max_contexts);
#endif

namespace {

struct Memory {
    long long rssBytes = 0;   // resident set, from /proc/self/statm
    long long heapBytes = 0;  // live heap: the sanitizer's count, or mallinfo2's
};

// With SOAK_PROFILE set (sanitizer builds), the live heap by allocation site is printed at both
// measuring points, to find what grows.
Memory measure() {
#ifdef SOAK_ASAN
    if (std::getenv("SOAK_PROFILE")) __sanitizer_print_memory_profile(100, 2000);
#endif
    Memory m;
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    m.rssBytes = resident * ::sysconf(_SC_PAGESIZE);
#ifdef SOAK_ASAN
    m.heapBytes = static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 mi = ::mallinfo2();
    m.heapBytes = static_cast<long long>(mi.uordblks + mi.hblkhd);
#endif
    return m;
}

std::string mb(long long bytes) {
    std::ostringstream s;
    s.precision(3);
    s << std::fixed << double(bytes) / (1024.0 * 1024.0) << " MB";
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3600;
    app::Options options;
    options.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 3;
    char pattern[] = "/tmp/grimby-soak-XXXXXX";
    if (!::mkdtemp(pattern)) return 2;
    options.dataDir = pattern;

    int code = 0;
    {
        app::GameSetup game(options);
        engine::Engine& e = game.engine();
        std::ostringstream quiet;  // host calls and frames print nothing; the log is counted
        app::SimContext sim(e, quiet);
        game.setHost(app::makeSimulatedHost(e, options));
        long long errors = 0;
        e.log().addSink([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error && errors++ < 20) std::cerr << "E " << line << "\n";
        });
        if (!game.start()) {
            std::cerr << "soak: the start scene could not be loaded\n";
            return 2;
        }
        app::SimCommandTable table;
        app::addCoreSimCommands(table);
        app::addPlayerSimCommands(table);
        app::addBotSimCommand(table);
        app::addGotoSimCommand(table);
        auto run = [&](const std::string& script) {
            for (const app::ScriptCommand& c : app::parseScript(script)) table.at(c.name)(sim, c);
            quiet.str({});
        };

        bool measured = false;
        Memory first;
        double firstAt = 0;
        int games = 0;
        try {
            while (e.clock().realTime() < seconds) {
                run("bot win 900\nframes 5\nexpect active Canvas/VictoryPanel true\n"
                    "click Canvas/VictoryPanel/Restart\nframes 3\nexpect scene 0\n");
                ++games;
                if (!measured && e.clock().realTime() >= 60) {
                    first = measure();
                    firstAt = e.clock().realTime();
                    measured = true;
                }
            }
        } catch (const std::exception& ex) {
            std::cerr << "soak: game " << games + 1 << " failed: " << ex.what() << "\n";
            code = 1;
        }
        const Memory last = measure();
        std::cout << "soak: " << games << " games won in " << e.clock().realTime() << " s simulated ("
                  << e.clock().time() << " s of game clock), " << errors << " error lines, " << sim.lines().size()
                  << " lines kept by the runner\n";
        std::cout << "soak: after " << firstAt << " s: heap " << mb(first.heapBytes) << ", RSS "
                  << mb(first.rssBytes) << "\n";
        std::cout << "soak: at the end: heap " << mb(last.heapBytes) << ", RSS " << mb(last.rssBytes) << "\n";
        const long long growth = last.heapBytes - first.heapBytes;
        std::cout << "soak: heap growth " << mb(growth) << ", RSS growth " << mb(last.rssBytes - first.rssBytes) << "\n";
        if (code == 0 && (!measured || growth > 2 * 1024 * 1024)) {
            std::cout << "soak: FAIL: the live heap grew by more than 2 MB\n";
            code = 1;
        }
    }
    std::filesystem::remove_all(pattern);
    return code;
}
