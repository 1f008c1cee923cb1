// The process dies (SIGKILL) at a random moment while it saves the game and changes the
// key-value store in a loop. After every death the save file must be 8 valid bytes holding the
// last counters the child reported saved or the ones it was writing, and the store must read
// back whole with the same rule. 1,000 deaths, a fresh child each round.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"
#include "tests/support/ProcessStatics.h"

namespace {

engine::EngineConfig configWith(const std::string& folder) {
    engine::EngineConfig c;
    c.dataDir = folder;
    return c;
}

namespace fs = std::filesystem;

// The winter counter is derived from the wins, so a file mixing two saves is caught too.
std::int32_t xmasFor(std::int32_t wins) { return -wins; }  // 0 for the file the game makes at start

struct Report {
    char what;  // 'R': loaded and about to write, 'S': save written, 'A'/'B': store key written
    std::int32_t value;
};

// The child: loads what is there (as the game does at start), then saves ever higher counters
// and copies them into two store keys, telling the parent after each completed write. It never
// returns into the test framework.
[[noreturn]] void saveForever(const std::string& folder, int reportFd) {
    support::resetProcessStatics();
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    types.add<game::StateNameController>("StateNameController");
    engine::Engine e(types, configWith(folder));
    auto& player = e.createObject("Player").addComponent<game::StateNameController>();
    e.runFrame(1.0 / 60);  // onCreate: loads the file
    auto tell = [&](char what, std::int32_t v) {
        Report r{what, v};
        if (::write(reportFd, &r, sizeof r) != sizeof r) ::_exit(3);
    };
    std::int32_t n = e.store().getOr("A", 0);
    tell('R', n);  // ready: the kill is timed from here, whatever the start-up cost
    for (int i = 0; i < 100000; ++i) {  // bounded: the parent kills long before
        ++n;
        player.wins = n;
        player.xmaswins = xmasFor(n);
        if (!game::SaveSystem::SavePlayer(player)) ::_exit(4);
        tell('S', n);
        if (!e.store().set("A", n)) ::_exit(5);
        tell('A', n);
        if (!e.store().set("B", n)) ::_exit(6);
        tell('B', n);
    }
    ::_exit(0);
}

struct CrashSafety : ::testing::Test {
    void SetUp() override {
        char pattern[] = "/tmp/grimby-crash-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
        support::resetProcessStatics();
    }
    std::string folder;
};

TEST_F(CrashSafety, SaveFileAndStoreSurviveAThousandKills) {
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    // What the children reported written, over all rounds.
    std::int32_t saved = 0, storedA = 0, storedB = 0;
    int roundsWithAWrite = 0;
    const std::string savePath = engine::joinPath(folder, game::SaveSystem::kFileName);
    const std::string storePath = engine::joinPath(folder, engine::KeyValueStore::kFileName);

    for (int round = 0; round < 1000; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(folder, fds[1]);
        }
        ::close(fds[1]);
        Report r;
        ASSERT_EQ(::read(fds[0], &r, sizeof r), ssize_t(sizeof r)) << "round " << round << ": the child never got ready";
        ASSERT_EQ(r.what, 'R');
        ::usleep(useconds_t(delayUs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself, status " << status;

        const std::int32_t savedBefore = saved;
        while (::read(fds[0], &r, sizeof r) == sizeof r) {
            if (r.what == 'S') saved = r.value;
            if (r.what == 'A') storedA = r.value;
            if (r.what == 'B') storedB = r.value;
        }
        ::close(fds[0]);
        if (saved != savedBefore) ++roundsWithAWrite;

        // Reports come in program order, so the value under way is always the one after, or
        // the copy of, the last one reported: a save writes A + 1, A copies the last save, B
        // copies the last A.
        // The save file: exactly 8 bytes, the last reported save or the one under way.
        if (saved == 0 && !fs::exists(savePath)) continue;  // killed before the first save
        const auto bytes = engine::readFile(savePath);
        ASSERT_TRUE(bytes.has_value()) << "round " << round;
        ASSERT_EQ(bytes->size(), game::SaveSystem::kFileSize) << "round " << round;
        const auto data = game::SaveSystem::decode(*bytes);
        ASSERT_TRUE(data.has_value());
        ASSERT_TRUE(data->Wins == saved || data->Wins == storedA + 1)
            << "round " << round << ": file holds " << data->Wins << ", last saved " << saved << ", A " << storedA;
        ASSERT_EQ(data->XmasWins, xmasFor(data->Wins)) << "round " << round << ": counters from two saves";

        // The store: whole, and each key the last reported value or the one under way.
        ASSERT_FALSE(fs::exists(storePath + ".unreadable")) << "round " << round << ": store torn";
        engine::Log log;
        engine::LogCapture lines(log);
        engine::KeyValueStore store(folder, &log);
        ASSERT_TRUE(lines.lines().empty()) << "round " << round << ": " << lines.texts().front();
        const int a = store.getOr("A", 0), b = store.getOr("B", 0);
        ASSERT_TRUE(a == storedA || a == saved) << "round " << round << ": A " << a << ", reported " << storedA;
        ASSERT_TRUE(b == storedB || b == storedA) << "round " << round << ": B " << b << ", reported " << storedB;
        // The game saves only after loading: a later child starts from what the file holds.
        saved = data->Wins;
        storedA = a;
        storedB = b;
    }
    RecordProperty("rounds_with_a_completed_save", roundsWithAWrite);
}

}  // namespace
