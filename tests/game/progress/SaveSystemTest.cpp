// The save file: its exact bytes, what a load makes of long, short and missing files, and
// that a failed write leaves the previous file whole.
#include <sys/stat.h>

#include <filesystem>

#include "game/progress/GameSettingsSave.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressFixture.h"

namespace gametest {
namespace {

using game::PlayerData;
using game::SaveSystem;

// The file holds nothing but the two counters, so after a load the other fields must still be
// false or zero.
void expectOnlyCounters(const PlayerData& d) {
    EXPECT_FALSE(d.PostProcessingIsOn);
    EXPECT_EQ(d.PlayerMouseSensitivity, 0.0f);
    EXPECT_EQ(d.GameVolume, 0.0f);
    EXPECT_FALSE(d.FirstStartup);
    EXPECT_FALSE(d.SplashScreenDisabled);
}

// One save file as raw bytes, with the counters a load must find in it. `what` also becomes part
// of the test's name.
struct FileCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int32_t wins, xmasWins;
};

class SaveFileRead : public ProgressTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SaveFileRead, LoadsTheTwoCountersFromTheFirstEightBytes) {
    const FileCase& c = GetParam();
    writeSave(bytesOf(c.bytes));
    std::optional<PlayerData> d = SaveSystem::LoadPlayer(*e);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Wins, c.wins);
    EXPECT_EQ(d->XmasWins, c.xmasWins);
    expectOnlyCounters(*d);
    EXPECT_EQ(errorCount(), 0);
}

// Each counter is a signed 32-bit number with its lowest byte first: 04 03 02 01 reads as
// 0x01020304, 00 01 00 00 as 256, and fe ff ff ff as -2. In the last row the five bytes after the
// eighth are ignored without an error.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveFileRead,
    ::testing::Values(
        FileCase{"plain", {0x05, 0, 0, 0, 0x02, 0, 0, 0}, 5, 2},
        FileCase{"byte order", {0x04, 0x03, 0x02, 0x01, 0x00, 0x01, 0, 0}, 0x01020304, 256},
        FileCase{"negative", {0xff, 0xff, 0xff, 0xff, 0xfe, 0xff, 0xff, 0xff}, -1, -2},
        FileCase{"extremes", {0, 0, 0, 0x80, 0xff, 0xff, 0xff, 0x7f}, INT32_MIN, INT32_MAX},
        FileCase{"longer", {0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x09, 0x09, 0x09, 0x09, 0x01}, 5, 2}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "byte order" becomes
        // "byte_order".
        std::string n = info.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(ProgressTest, SaveWritesExactlyEightLittleEndianBytesAndShortensALongerFile) {
    // Twenty filler bytes stand in the file first, so a save that overwrote only the start would
    // leave twelve behind and fail the comparison.
    writeSave(std::string(20, '\x7f'));
    auto& c = addController();
    // -3 is stored as fd ff ff ff, which checks the sign as well as the byte order.
    c.wins = -3;
    c.xmaswins = 0x01020304;
    ASSERT_TRUE(SaveSystem::SavePlayer(c));
    EXPECT_EQ(readAll(savePath()), bytesOf({0xfd, 0xff, 0xff, 0xff, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp"));
}

TEST_F(ProgressTest, ASaveReplacesTheFileUnlessItHoldsExactlyTheseBytes) {
    const std::string five_two = bytesOf({0x05, 0, 0, 0, 0x02, 0, 0, 0});
    struct Case {
        const char* what;
        std::string before;
        bool replaced;
    };
    // Only an exact match leaves the file alone. One extra byte after the same counters is enough
    // to have it replaced, although a load would read the same values from both.
    const Case cases[] = {
        {"the same counters", five_two, false},
        {"other counters", bytesOf({0x06, 0, 0, 0, 0x02, 0, 0, 0}), true},
        {"the same counters and more bytes", five_two + "\x09", true},
        {"missing", "", true},
    };
    auto& c = addController();
    c.wins = 5;
    c.xmaswins = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove(savePath());
        // An empty `before` stands for no file at all, not for an empty file.
        if (!k.before.empty()) writeSave(k.before);
        // A replacement is a new file renamed into place: a new inode.
        struct stat st {};
        // Zero stands for no file, so a newly made one counts as a replacement. In the other rows
        // the new file exists beside the old one until the rename, so the two cannot share an
        // inode number.
        const ino_t inode = ::stat(savePath().c_str(), &st) == 0 ? st.st_ino : 0;
        ASSERT_TRUE(SaveSystem::SavePlayer(c));
        EXPECT_EQ(readAll(savePath()), five_two);
        ASSERT_EQ(::stat(savePath().c_str(), &st), 0);
        EXPECT_EQ(st.st_ino != inode, k.replaced);
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(ProgressTest, SettingsDoNotSurviveASaveAndALoad) {
    auto& c = addController();
    // Each setting is given a value other than false or zero, so any that reached the file and
    // came back would show up in expectOnlyCounters.
    c.playerMouseSensitivity = 8;
    c.postProcessingIsOn = true;
    c.gameVolume = 0.75f;
    c.firstStartup = true;
    c.splashScreenDisabled = true;
    c.wins = 3;
    c.xmaswins = 1;
    ASSERT_TRUE(SaveSystem::SavePlayer(c));
    std::optional<PlayerData> d = SaveSystem::LoadPlayer(*e);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Wins, 3);
    EXPECT_EQ(d->XmasWins, 1);
    expectOnlyCounters(*d);
}

TEST_F(ProgressTest, MissingFileLogsOneErrorWithTheFullPathAndGivesNoRecord) {
    EXPECT_FALSE(SaveSystem::LoadPlayer(*e).has_value());
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log->lines()[0].text, "Playerdata not found in " + savePath());
}

TEST_F(ProgressTest, FilesShorterThanEightBytesAreCorruptGiveNoRecordAndAreKeptAside) {
    // An empty file counts as corrupt, unlike a missing one, and 7 is the longest size that still
    // falls short of two counters.
    for (size_t size : {0u, 1u, 4u, 7u}) {
        SCOPED_TRACE(size);
        log->clear();
        // The copy kept by the previous round is removed, so the one found below must come from
        // this load.
        std::filesystem::remove(savePath() + ".unreadable");
        writeSave(std::string(size, '\x01'));
        EXPECT_FALSE(SaveSystem::LoadPlayer(*e).has_value());
        ASSERT_EQ(log->lines().size(), 1u);
        EXPECT_EQ(log->lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log->lines()[0].text, "Playerdata corrupt in " + savePath() + " (" + std::to_string(size) +
                                            " of 8 bytes); kept as " + savePath() + ".unreadable");
        // The bad file is moved away, not copied, so its bytes survive under the other name when a
        // later save writes a new file here.
        EXPECT_FALSE(std::filesystem::exists(savePath())) << "the next save cannot replace it";
        EXPECT_EQ(readAll(savePath() + ".unreadable"), std::string(size, '\x01'));
    }
}

TEST_F(ProgressTest, AFailedWriteKeepsThePreviousFileAndReportsAnError) {
    const std::string before = bytesOf({0x05, 0, 0, 0, 0x02, 0, 0, 0});
    writeSave(before);
    // The temporary file beside the save cannot be created where a folder stands.
    std::filesystem::create_directory(savePath() + ".tmp");
    auto& c = addController();
    // 99 differs from the stored 5. With equal counters the save would leave the file alone and
    // might never reach the write that has to fail.
    c.wins = 99;
    EXPECT_FALSE(SaveSystem::SavePlayer(c));
    EXPECT_EQ(readAll(savePath()), before);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(log->count("Playerdata not saved in " + savePath()) == 1);
}

TEST_F(ProgressTest, ThePathIsTakenFromTheFirstEngineAndKept) {
    EXPECT_EQ(SaveSystem::pathFor(*e), savePath());
    TempDir other;
    engine::EngineConfig config;
    config.dataDir = other.path();
    engine::Engine second(types, config);
    // The second engine has a different data folder, yet the answer is still the first one's path,
    // because the first call filled the static `path`. Only after resetPath is the path worked out
    // again from the engine passed in.
    EXPECT_EQ(SaveSystem::pathFor(second), savePath());
    EXPECT_EQ(SaveSystem::path, savePath());
    SaveSystem::resetPath();
    EXPECT_EQ(SaveSystem::pathFor(second), engine::joinPath(other.path(), "playerstats.grimby"));
}

// This one does not use the fixture, which always sets a data folder. It therefore has to reset
// the process-wide state itself at both ends, or a path kept from another test would be used here.
TEST(SaveSystemNoFolder, WithoutAPersistentFolderNothingIsWrittenAnywhere) {
    resetGameStatics();
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    game::registerGameTypes(types);
    engine::Engine e(types);  // no data folder
    engine::LogCapture log(e.log());
    auto& c = e.createObject("Settings").addComponent<game::StateNameController>();
    EXPECT_FALSE(SaveSystem::SavePlayer(c));
    // A relative name is looked up in the working directory, where a save would land if the empty
    // folder were simply joined with the file name.
    EXPECT_FALSE(std::filesystem::exists("playerstats.grimby"));
    EXPECT_FALSE(SaveSystem::LoadPlayer(e).has_value());
    // One line comes from the refused save and one from the refused load.
    EXPECT_EQ(log.count("Playerdata"), 2);
    resetGameStatics();
}

TEST_F(ProgressTest, RecordAndSnapshotCopyTheControllersValues) {
    auto& c = addController();
    c.postProcessingIsOn = false;
    c.playerMouseSensitivity = 3.5f;
    c.wins = 7;
    c.xmaswins = -2;
    c.gameVolume = 0.25f;
    c.firstStartup = true;
    c.splashScreenDisabled = true;
    // The record in memory takes over all seven values, settings included; it is the file that
    // drops everything but the counters.
    PlayerData d = PlayerData::FromPlayer(c);
    EXPECT_FALSE(d.PostProcessingIsOn);
    EXPECT_EQ(d.PlayerMouseSensitivity, 3.5f);
    EXPECT_EQ(d.Wins, 7);
    EXPECT_EQ(d.XmasWins, -2);
    EXPECT_EQ(d.GameVolume, 0.25f);
    EXPECT_TRUE(d.FirstStartup);
    EXPECT_TRUE(d.SplashScreenDisabled);

    game::GameSettingsSave s(c);
    EXPECT_FALSE(s.postProcessingEnabled);
    EXPECT_EQ(s.mouseSensitivity, 3.5f);
    // The snapshot keeps the counters as floating-point numbers, so 7 becomes 7.0 and the sign of
    // -2 is kept.
    EXPECT_EQ(s.gameWins, 7.0f);
    EXPECT_EQ(s.winterGameWins, -2.0f);
    EXPECT_EQ(s.audioVolume, 0.25f);
}

}  // namespace
}  // namespace gametest
