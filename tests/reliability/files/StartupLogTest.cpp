// Problems found while the engine is being made — before any platform has attached a log
// sink — reach the first sink attached, in order and once.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/KeyValueStore.h"

namespace {

// The broken store file has to be in the data folder before the engine is made, since the error is
// expected to be logged ahead of the test's own line.
TEST(StartupLog, TheStoresProblemReachesTheFirstSinkAttachedAfterTheEngineIsMade) {
    const auto dir = std::filesystem::temp_directory_path() / ("grimby-startlog-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = engine::joinPath(dir.string(), engine::KeyValueStore::kFileName);
    engine::writeFileAtomically(file, "{not json");

    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::EngineConfig config;
    config.dataDir = dir.string();
    engine::Engine e(types, config);
    // Written while no sink is attached, this line shows that the waiting lines keep their order:
    // the store's error first, then this.
    e.log().info("after the engine");

    engine::LogCapture first(e.log());
    ASSERT_EQ(first.lines().size(), 2u);
    EXPECT_EQ(first.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(first.lines()[0].text.find("key-value store " + file + " is unreadable"), std::string::npos);
    EXPECT_EQ(first.lines()[1].text, "after the engine");
    // The first capture is still attached here; a later sink gets none of the lines already handed
    // over.
    engine::LogCapture second(e.log());
    EXPECT_TRUE(second.lines().empty()) << "handed over once";
    std::filesystem::remove_all(dir);
}

TEST(StartupLog, EarlyLinesAreBoundedAndTheRestCounted) {
    engine::Log log;
    for (size_t i = 0; i < engine::Log::kEarlyLinesKept + 5; ++i) log.info("line " + std::to_string(i));
    engine::LogCapture first(log);
    ASSERT_EQ(first.lines().size(), engine::Log::kEarlyLinesKept + 1);
    EXPECT_EQ(first.lines()[0].text, "line 0");
    EXPECT_EQ(first.lines().back().text, "5 more lines written before the log had a reader were dropped");
}

}  // namespace
