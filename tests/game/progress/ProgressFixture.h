/*
 * Gives each test its own engine on an empty temporary folder, and takes both away afterwards. The
 * constructor resets the process-wide state, registers the types, then builds the engine and a
 * capture of its log; the destructor undoes this in reverse, so nothing leaks into the next test
 * in the same process. Between the two, a test puts save or scene files on disk, adds objects,
 * steps frames by hand, and checks the files and the captured log lines.
 */
#pragma once
// An engine whose persistent-data folder is a fresh temporary folder, with the process-wide
// state of the game back at its start values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"
#include "tests/support/ProcessStatics.h"

namespace gametest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "grimby-test-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // `pattern` holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code, a folder that cannot be removed is ignored; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void resetGameStatics() { support::resetProcessStatics(); }

inline std::string bytesOf(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// The marker text makes a missing file differ from an empty one in a comparison.
inline std::string readAll(const std::string& path) { return engine::readFile(path).value_or("<missing>"); }

inline void writeAll(const std::string& path, const std::string& bytes) {
    // Truncation drops the tail of a longer earlier file, and binary mode keeps each byte as
    // given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() {
        resetGameStatics();
        engine::registerCoreTypes(types);
        game::registerGameTypes(types);
        engine::EngineConfig config;
        config.dataDir = dir.path();
        config.contentDir = engine::joinPath(dir.path(), "content");
        // setScenes writes into this folder through a plain output stream, which does not create
        // folders.
        std::filesystem::create_directories(engine::joinPath(config.contentDir, "scenes"));
        e = std::make_unique<engine::Engine>(types, config);
        log = std::make_unique<engine::LogCapture>(e->log());
    }
    ~ProgressTest() override {
        // The capture is attached to the engine's log, so it goes before the engine does.
        log.reset();
        e.reset();
        resetGameStatics();
    }

    // Scene files by build index, as JSON texts.
    void setScenes(const std::vector<std::string>& jsonTexts) {
        std::vector<std::string> list;
        for (size_t i = 0; i < jsonTexts.size(); ++i) {
            list.push_back("scenes/scene" + std::to_string(i) + ".json");
            writeAll(engine::joinPath(e->config().contentDir, list.back()), jsonTexts[i]);
        }
        e->setBuildList(list);
    }
    // Frames of `dt` real seconds until `seconds` more have passed.
    void runSeconds(double seconds, double dt = 0.05) {
        // Adding 0.5 rounds to the nearest whole number of frames, so a quotient just under a
        // whole number does not lose one. With the default step, 1 second is 20 frames, and 0.12
        // seconds is 2.4, which becomes 2.
        for (int i = 0, n = int(seconds / dt + 0.5); i < n; ++i) e->runFrame(dt);
    }
    int objectsNamed(const std::string& name) const {
        int n = 0;
        e->forEachObject([&](engine::SceneObject& o) { n += o.name() == name; });
        return n;
    }

    std::string savePath() const { return engine::joinPath(dir.path(), "playerstats.grimby"); }
    void writeSave(const std::string& bytes) { writeAll(savePath(), bytes); }

    // A controller on its own object; its creation step runs with the next frame.
    game::StateNameController& addController(const std::string& name = "Settings") {
        return e->createObject(name).addComponent<game::StateNameController>();
    }
    void frame() { e->runFrame(1.0 / 60); }

    int errorCount() const {
        int n = 0;
        for (auto& l : log->lines()) n += l.level == engine::LogLevel::Error;
        return n;
    }

    // Declared first, so the folder exists before the constructor body uses it and is removed
    // last, after the engine is gone.
    TempDir dir;
    engine::TypeRegistry types;
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace gametest
