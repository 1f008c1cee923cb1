// The settings controller: its start-up load or first save, what a load copies and what it
// leaves alone, and the Test() printout.
#include "engine/core/SceneLoader.h"
#include "game/progress/ProgressFixture.h"

namespace gametest {
namespace {

using game::StaticNameController;

// Two 32-bit integers in little-endian order, wins before xmaswins, so these eight bytes read as 5
// and 2. Spelling out raw bytes pins the file layout itself; a save followed by a load would also
// pass if both sides changed together.
const std::string kFiveAndTwo = bytesOf({0x05, 0, 0, 0, 0x02, 0, 0, 0});

// No frame is run, so these are the values a controller holds before its start-up load or save.
// The sensitivity is still 8 here; the start-up load test below finds 6 after one frame.
TEST_F(ProgressTest, NewControllerStartsFromTheProcessWideCounters) {
    StaticNameController::WIN = 4;
    StaticNameController::XMASWIN = 1;
    auto& c = addController();
    EXPECT_TRUE(c.postProcessingIsOn);
    EXPECT_EQ(c.playerMouseSensitivity, 8.0f);
    EXPECT_EQ(c.wins, 4);
    EXPECT_EQ(c.xmaswins, 1);
    EXPECT_EQ(c.gameVolume, 0.0f);
    EXPECT_FALSE(c.firstStartup);
    EXPECT_FALSE(c.splashScreenDisabled);
}

// With no file present, the first frame writes the counters 4 and 1 as they stand. The zero count
// for the load line shows that the new file is not read back in the same frame.
TEST_F(ProgressTest, FirstRunCreatesTheFileWithoutLoadingIt) {
    StaticNameController::WIN = 4;
    StaticNameController::XMASWIN = 1;
    addController();
    frame();
    EXPECT_EQ(readAll(savePath()), bytesOf({0x04, 0, 0, 0, 0x01, 0, 0, 0}));
    EXPECT_EQ(log->count("GAME SAVED"), 1);
    EXPECT_EQ(log->count("GAME DATA LOADED!"), 0);
    EXPECT_EQ(errorCount(), 0);
}

// The process-wide counters are left alone here, so 9 and 3 can only come from the scene text. A
// save made as early as construction would write the start values instead.
TEST_F(ProgressTest, SceneValuesReplaceTheStartValuesBeforeTheFirstSave) {
    engine::SceneLoader loader(*e);
    auto staged = loader.readText(
        R"([{"name": "Settings", "components": [{"type": "StateNameController", "wins": 9, "xmaswins": 3}]}])",
        "settings");
    loader.goLive(staged);
    frame();
    EXPECT_EQ(readAll(savePath()), bytesOf({0x09, 0, 0, 0, 0x03, 0, 0, 0}));
}

// Both the controller's own flags and the process-wide ones are set to true first, so finding them
// false afterwards proves that the load cleared them.
TEST_F(ProgressTest, StartUpLoadTakesTheCountersAndClearsTheLaunchFlags) {
    writeSave(kFiveAndTwo);
    StaticNameController::SHOWSPLASH = true;
    StaticNameController::GAMEFIRSTLAUNCH = true;
    auto& c = addController();
    c.firstStartup = true;
    c.splashScreenDisabled = true;
    frame();
    EXPECT_EQ(c.wins, 5);
    EXPECT_EQ(c.xmaswins, 2);
    EXPECT_EQ(StaticNameController::WIN, 5);
    EXPECT_EQ(StaticNameController::XMASWIN, 2);
    EXPECT_FALSE(c.firstStartup);
    EXPECT_FALSE(c.splashScreenDisabled);
    EXPECT_FALSE(StaticNameController::SHOWSPLASH);
    EXPECT_FALSE(StaticNameController::GAMEFIRSTLAUNCH);
    EXPECT_EQ(log->count("GAME DATA LOADED!"), 1);
    EXPECT_EQ(log->count("GAME SAVED"), 0);
    EXPECT_EQ(c.playerMouseSensitivity, 6.0f);  // the first frame's value, after the load
    // A start-up that loads must not also save: the bytes stay as written.
    EXPECT_EQ(readAll(savePath()), kFiveAndTwo);
}

// LoadPlayer() is called directly, without a frame, because the first frame sets the sensitivity
// itself and would hide whether the load had touched it.
TEST_F(ProgressTest, ALoadLeavesTheSettingsAlone) {
    writeSave(kFiveAndTwo);
    auto& c = addController();
    c.postProcessingIsOn = false;
    c.playerMouseSensitivity = 2.5f;
    c.gameVolume = 0.5f;
    c.LoadPlayer();
    EXPECT_EQ(c.wins, 5);
    EXPECT_FALSE(c.postProcessingIsOn);
    EXPECT_EQ(c.playerMouseSensitivity, 2.5f);
    EXPECT_EQ(c.gameVolume, 0.5f);
}

TEST_F(ProgressTest, WithoutAUsableFileALoadChangesNothing) {
    struct Case { const char* what; std::optional<std::string> file; const char* error; };
    // The short file holds 3 of the 8 bytes. Its length is passed explicitly because the text
    // contains zero bytes: without the 3, the string would end after the first byte.
    const Case cases[] = {
        {"missing", std::nullopt, "Playerdata not found in "},
        {"short", std::string("\x05\x00\x00", 3), "Playerdata corrupt in "},
    };
    auto& c = addController();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts without a file and with its own values, so nothing carries over from
        // the one before. No frame runs, so no start-up save can create the file either.
        std::filesystem::remove(savePath());
        if (k.file) writeSave(*k.file);
        StaticNameController::WIN = 7;
        StaticNameController::SHOWSPLASH = true;
        c.wins = 7;
        c.splashScreenDisabled = true;
        log->clear();
        c.LoadPlayer();
        EXPECT_EQ(c.wins, 7);
        EXPECT_TRUE(c.splashScreenDisabled);
        EXPECT_EQ(StaticNameController::WIN, 7);
        EXPECT_TRUE(StaticNameController::SHOWSPLASH);
        ASSERT_EQ(log->lines().size(), 1u);
        // A match at position 0 means the line starts with the message and the path; whatever
        // follows is left open.
        EXPECT_EQ(log->lines()[0].text.rfind(k.error + savePath(), 0), 0u) << log->lines()[0].text;
    }
}

TEST_F(ProgressTest, SaveReportsGameSavedOnlyWhenTheFileWasWritten) {
    auto& c = addController();
    c.wins = 2;
    c.SavePlayer();
    EXPECT_EQ(log->count("GAME SAVED"), 1);
    // A directory with the temporary file's name makes the second save fail. The success line
    // stays at one, and the file still holds the 2 of the first save, not the 3.
    std::filesystem::create_directory(savePath() + ".tmp");
    c.wins = 3;
    c.SavePlayer();
    EXPECT_EQ(log->count("GAME SAVED"), 1);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(readAll(savePath()), bytesOf({0x02, 0, 0, 0, 0, 0, 0, 0}));
}

// The settings are given values that differ from what is printed: True, 6.5 and 1 against False, 0
// and 0. Only the two counters come through the file, and -1 shows that they are signed.
TEST_F(ProgressTest, TestPrintsTheSavedRecordWhateverTheSettings) {
    auto& c = addController();
    c.postProcessingIsOn = true;
    c.playerMouseSensitivity = 6.5f;
    c.gameVolume = 1;
    c.wins = 12;
    c.xmaswins = -1;
    c.SavePlayer();
    // Drops the line of the save, so that the exact comparison below sees only what Test() prints.
    log->clear();
    c.Test();
    EXPECT_EQ(log->texts(), (std::vector<std::string>{"PostProcessing: False", "MouseSensitivity: 0", "Wins: 12",
                                                      "WinterMapWins: -1", "Volume: 0"}));
    EXPECT_EQ(errorCount(), 0);
}

// Comparing the whole list rules out a printout of default values after the error.
TEST_F(ProgressTest, TestWithoutAFileStopsAfterTheErrorLine) {
    auto& c = addController();
    c.Test();
    EXPECT_EQ(log->texts(), (std::vector<std::string>{"Playerdata not found in " + savePath()}));
}

}  // namespace
}  // namespace gametest
