// The files the game keeps in its data folder — the key-value store and the save file — meet
// whatever can stand in their place: a folder, a FIFO, a device, a link that loops, a file the
// game may not read, a file of gigabytes, values out of range, a file cut short. None of them
// hangs, aborts or is read whole; each is refused with one error line and kept aside before
// anything is written, and the game goes on saving.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "InChild.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"

namespace fs = std::filesystem;
using reliabilitytest::inChild;

namespace {

class Folder {
public:
    Folder() {
        // mkdtemp writes the unique name into this string, so it has to be a modifiable buffer.
        std::string pattern = (fs::temp_directory_path() / "grimby-kept-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
        // mkdtemp opens the folder to its owner alone. Renaming or creating a file needs write
        // permission on the folder, so without this the other user could neither set the old file
        // aside nor save a new one.
        fs::permissions(path_, fs::perms::all);  // a case runs as another user
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return engine::joinPath(path_, name); }

private:
    std::string path_;
};

// lstat looks at the entry itself and does not follow links. A link that loops, or one to a
// device, therefore counts as present, where following the loop would fail.
bool present(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Flattens the log to one string, because a child process can hand back only text. Errors get "E
// ", every other level "I "; errorLines() and the searches in the tests rely on these prefixes.
std::string joined(const engine::LogCapture& log) {
    std::string s;
    for (auto& l : log.lines()) s += (l.level == engine::LogLevel::Error ? "E " : "I ") + l.text + "\n";
    return s;
}

// Counts the prefix only at the start of a line: once at the very beginning, then after each
// newline. "E a\nI b\nE c\n" gives 1 + 1 = 2, and an "E " inside a message does not count.
int errorLines(const std::string& text) {
    int n = text.rfind("E ", 0) == 0 ? 1 : 0;
    for (size_t at = text.find("\nE "); at != std::string::npos; at = text.find("\nE ", at + 1)) ++n;
    return n;
}

// What can stand where a file is expected, and the reason the refusal gives.
struct Kind {
    const char* name;
    // Runs in the parent, with its rights, before the child starts.
    std::function<void(const std::string& path)> make;
    // Must match the words in the brackets of the error line exactly.
    const char* problem;
    bool asAnotherUser = false;  // root reads everything: the case drops to "nobody"
};

// Each kind defeats a plain open and read in its own way: a folder has no bytes to read, a FIFO
// without a writer blocks the opening, /dev/zero has no end, and a link to itself cannot be
// resolved.
const Kind kKinds[] = {
    {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
    {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "a FIFO"},
    {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a device"},
    {"a link that loops", [](const std::string& p) { fs::create_symlink(p, p); }, "Too many levels of symbolic links"},
    {"a file it may not read",
     [](const std::string& p) {
         // A valid save of 5 and 2, low byte first, so that for the save file the missing
         // permission is the only reason to refuse it.
         engine::writeFileAtomically(p, std::string("\x05\0\0\0\x02\0\0\0", 8));
         ::chmod(p.c_str(), 0);
     },
     "Permission denied", true},
};

// For use in the child only, since the change cannot be undone. A process that is not root is
// already bound by the file's permissions and stays as it is.
void becomeAnotherUserIfRoot() {
    if (::geteuid() != 0) return;
    // The group goes first: once the user is changed, the right to change the group is gone. A
    // failure ends the child with 4, which the parent sees as not finished.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
}

// A sparse file of 3 GB: reading it whole would need more than the child may map.
void makeHuge(const std::string& path, const std::string& start) {
    // The given bytes stay at the front and the added length reads as zeros, so a save still
    // starts with its own eight bytes.
    engine::writeFileAtomically(path, start);
    fs::resize_file(path, 3ull << 30);
}

// ---- the key-value store ----

std::string openStoreAndSet(const std::string& folder) {
    // The second store reads the folder afresh, so "read back 5" proves that the value reached the
    // disk and not just the first store's memory. Both write to the same log, so a complaint at
    // the second opening would also be counted.
    engine::Log log;
    engine::LogCapture lines(log);
    engine::KeyValueStore store(folder, &log);
    const bool saved = store.set("day", 5);
    engine::KeyValueStore again(folder, &log);
    return joined(lines) + "saved " + std::to_string(saved) + ", read back " + std::to_string(again.getOr("day", -1));
}

TEST(KeptFiles, TheStoreRefusesWhatIsNotARegularFileOfItsSizeAndKeepsItAside) {
    std::vector<Kind> kinds(std::begin(kKinds), std::end(kKinds));
    // Added for the store alone: the save file has no such limit, and its own huge case below
    // expects it to load.
    kinds.push_back({"a file of 3 GB", [](const std::string& p) { makeHuge(p, "{}"); }, "larger than 65536 bytes"});
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Folder folder;
        const std::string file = folder / engine::KeyValueStore::kFileName;
        kind.make(file);
        // The file is opened in the child, where a blocked open or endless read ends at the
        // deadline. Rights are dropped there too, before the store is created, so the parent can
        // still inspect and remove the folder.
        auto end = inChild([&] {
            if (kind.asAnotherUser) becomeAnotherUserIfRoot();
            return openStoreAndSet(folder.path());
        });
        // Checked first, since the output of a child that was stopped says nothing about the
        // store.
        ASSERT_TRUE(end.finished) << end.how << "\n" << end.output;
        EXPECT_EQ(errorLines(end.output), 1) << end.output;
        EXPECT_NE(end.output.find("E key-value store " + file + " is unreadable (" + kind.problem + "); kept as " +
                                  file + ".unreadable"),
                  std::string::npos)
            << end.output;
        EXPECT_NE(end.output.find("saved 1, read back 5"), std::string::npos) << end.output;
        EXPECT_TRUE(present(file + ".unreadable")) << "what stood there is kept";
    }
}

// Several of these would turn into a plausible number if converted carelessly: 4294967297 is 2^32
// + 1 and would be cut to 1, 2147483648 would wrap to -2147483648, 1.5 would become 1. 3.0 is
// refused as well, because it is written as a fraction. The good entry beside the bad one must
// survive.
TEST(KeptFiles, StoreValuesThatAreNot32BitWholeNumbersAreRefusedAndKept) {
    for (const char* bad : {"4294967297", "2147483648", "-2147483649", "1.5", "3.0", "\"7\"", "true", "null", "[1]", "{}"}) {
        SCOPED_TRACE(bad);
        Folder folder;
        const std::string file = folder / engine::KeyValueStore::kFileName;
        const std::string original = std::string("{\"day\": 5, \"bad\": ") + bad + "}";
        engine::writeFileAtomically(file, original);
        engine::Log log;
        engine::LogCapture lines(log);
        engine::KeyValueStore store(folder.path(), &log);
        EXPECT_FALSE(store.has("bad")) << "never read as some other number";
        EXPECT_EQ(store.getOr("day", -1), 5);
        ASSERT_EQ(lines.lines().size(), 1u) << joined(lines);
        EXPECT_EQ(lines.lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(lines.lines()[0].text.find(std::string("\"bad\" = ") + bad), std::string::npos) << joined(lines);
        EXPECT_NE(lines.lines()[0].text.find("refused; kept as " + file + ".unreadable"), std::string::npos)
            << joined(lines);
        // The copy kept aside is the whole original text, so the refused value can still be looked
        // up there.
        EXPECT_EQ(engine::readFile(file + ".unreadable"), original);
        // The store file now holds what was read, so nothing depends on the next change.
        EXPECT_EQ(nlohmann::json::parse(engine::readFile(file).value_or("null")), nlohmann::json({{"day", 5}}));
    }
}

// The two ends of the range are the nearest accepted neighbours of the values refused in the test
// before.
TEST(KeptFiles, TheWholeRangeOf32BitNumbersIsReadExactly) {
    Folder folder;
    engine::writeFileAtomically(folder / engine::KeyValueStore::kFileName,
                                "{\"low\": -2147483648, \"high\": 2147483647, \"zero\": 0}");
    engine::Log log;
    engine::LogCapture lines(log);
    engine::KeyValueStore store(folder.path(), &log);
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would be of
    // a wider type.
    EXPECT_EQ(store.get("low"), -2147483647 - 1);
    EXPECT_EQ(store.get("high"), 2147483647);
    EXPECT_EQ(store.get("zero"), 0);
    EXPECT_TRUE(lines.lines().empty()) << joined(lines);
    EXPECT_FALSE(present(folder / (std::string(engine::KeyValueStore::kFileName) + ".unreadable")));
}

// With no way to keep the old file, set() reports failure and leaves the file as it was, yet the
// new value is used for as long as the store lives.
TEST(KeptFiles, AStoreThatCannotBeKeptAsideIsNeverOverwritten) {
    Folder folder;
    const std::string file = folder / engine::KeyValueStore::kFileName;
    engine::writeFileAtomically(file, "{\"day\": 1.5}");
    // Every aside name is taken by a folder that rename cannot replace.
    fs::create_directory(file + ".unreadable");
    // The first name has no number and the next is 2, so these and the one above make 100 folders.
    for (int n = 2; n <= 100; ++n) fs::create_directory(file + ".unreadable." + std::to_string(n));
    engine::Log log;
    engine::LogCapture lines(log);
    engine::KeyValueStore store(folder.path(), &log);
    EXPECT_FALSE(store.set("day", 7));
    EXPECT_EQ(store.getOr("day", -1), 7) << "kept in memory";
    EXPECT_EQ(engine::readFile(file), "{\"day\": 1.5}");
    // One message covers the loading and the refused set() together.
    EXPECT_EQ(lines.count("could not be kept aside"), 1) << joined(lines);
}

// ---- the save file ----

engine::EngineConfig configWith(const std::string& folder) {
    engine::EngineConfig c;
    c.dataDir = folder;
    return c;
}

// The game's start-up with that folder: the controller loads (or makes) the save file when
// it is created, then the first-launch save writes it.
std::string startAndSave(const std::string& folder) {
    // Path and counters are process-wide, and some tests call this more than once in one process.
    // Without the resets a start could carry over the folder or the numbers of the one before.
    game::SaveSystem::resetPath();
    game::StaticNameController::resetStatics();
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    types.add<game::StateNameController>("StateNameController");
    engine::Engine e(types, configWith(folder));
    engine::LogCapture lines(e.log());
    auto& player = e.createObject("Settings").addComponent<game::StateNameController>();
    e.runFrame(1.0 / 60);
    // Taken before the save, so it shows what loading gave, for example "wins 5, 2".
    const std::string loaded = "wins " + std::to_string(player.wins) + ", " + std::to_string(player.xmaswins);
    player.SavePlayer();
    return joined(lines) + loaded;
}

// The order is what counts: the first save after start-up writes to the same path, so the old
// entry has to be moved away by then. Loading falls back to zero counters, hence the eight zero
// bytes at the end.
TEST(KeptFiles, ASaveThatIsNotARegularFileIsSetAsideBeforeTheNextSave) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Folder folder;
        const std::string file = folder / game::SaveSystem::kFileName;
        kind.make(file);
        auto end = inChild([&] {
            if (kind.asAnotherUser) becomeAnotherUserIfRoot();
            return startAndSave(folder.path());
        });
        ASSERT_TRUE(end.finished) << end.how << "\n" << end.output;
        EXPECT_EQ(errorLines(end.output), 1) << end.output;
        EXPECT_NE(end.output.find("E Playerdata unreadable in " + file + " (" + kind.problem + "); kept as " + file +
                                  ".unreadable"),
                  std::string::npos)
            << end.output;
        EXPECT_NE(end.output.find("I GAME SAVED"), std::string::npos) << end.output;
        EXPECT_TRUE(present(file + ".unreadable"));
        EXPECT_EQ(engine::readFile(file), std::string(8, '\0')) << "a new save in its place";
    }
}

// Unlike the store, a save that is too long is no error: the first eight bytes hold both counters,
// here 5 and 2. Outside the sanitizer the child may map 2 GB, so reading all 3 GB would fail the
// case.
TEST(KeptFiles, AHugeSaveFileLoadsFromItsFirstEightBytesWithoutBeingRead) {
    Folder folder;
    const std::string file = folder / game::SaveSystem::kFileName;
    makeHuge(file, std::string("\x05\0\0\0\x02\0\0\0", 8));
    auto end = inChild([&] { return startAndSave(folder.path()); });
    ASSERT_TRUE(end.finished) << end.how << "\n" << end.output;
    EXPECT_EQ(errorLines(end.output), 0) << end.output;
    EXPECT_NE(end.output.find("wins 5, 2"), std::string::npos) << end.output;
    EXPECT_EQ(engine::readFile(file), std::string("\x05\0\0\0\x02\0\0\0", 8)) << "the save shortens it to 8 bytes";
}

// The lengths are one byte short of full, too short for even one counter, and empty. An empty file
// is treated as damaged like the others, not as a missing save. Nothing here can block, so no
// child is needed.
TEST(KeptFiles, AShortSaveIsSetAsideBeforeTheFirstLaunchSaveWritesZeros) {
    // Seven bytes: the first counter (5 wins) is whole and can still be recovered.
    for (const std::string& bytes : {std::string("\x05\0\0\0\x02\0\0", 7), std::string("\x05\0\0", 3), std::string()}) {
        SCOPED_TRACE(bytes.size());
        Folder folder;
        const std::string file = folder / game::SaveSystem::kFileName;
        engine::writeFileAtomically(file, bytes);
        const std::string out = startAndSave(folder.path());
        EXPECT_NE(out.find("E Playerdata corrupt in " + file + " (" + std::to_string(bytes.size()) + " of 8 bytes); kept as " +
                           file + ".unreadable"),
                  std::string::npos)
            << out;
        EXPECT_EQ(errorLines(out), 1) << out;
        EXPECT_EQ(engine::readFile(file + ".unreadable"), bytes);
        EXPECT_EQ(engine::readFile(file), std::string(8, '\0'));
    }
}

// Both texts are five bytes, too short for a save, so each start sets one aside. The first start
// leaves a fresh save, which "again" then overwrites; the second finds the plain name taken and
// moves on to number 2.
TEST(KeptFiles, EarlierFilesKeptAsideAreNotReplacedByLaterOnes) {
    Folder folder;
    const std::string file = folder / game::SaveSystem::kFileName;
    engine::writeFileAtomically(file, "first");
    startAndSave(folder.path());
    engine::writeFileAtomically(file, "again");
    startAndSave(folder.path());
    EXPECT_EQ(engine::readFile(file + ".unreadable"), "first");
    EXPECT_EQ(engine::readFile(file + ".unreadable.2"), "again");
}

}  // namespace
