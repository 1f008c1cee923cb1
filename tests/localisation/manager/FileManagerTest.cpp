// The developer text collector: what counts as a number, what is written, and where.
#include "LocFixture.h"

#include "engine/core/FileIO.h"

using loc::FileManager;

namespace loctest {
namespace {

// Checks how interface texts are collected as rows for the language table. A walk over an object's
// subtree skips numeric texts, keeps each other text once in the static set addht and passes new
// rows on to be written. Writing depends on a living language manager with printTextArrr on, and
// on a data folder; collecting happens even with the switch off.
TEST(FileManagerNumbers, SignedDecimalsAndTheEmptyTextAreNumeric) {
    struct Case { const char* text; bool numeric; };
    // One leading sign and one point at most are accepted, but no digit is required, so "-" and
    // the empty text pass. Spaces aren't trimmed and exponents aren't known.
    for (Case c : {Case{"12", true}, Case{"-3.5", true}, Case{"+7", true}, Case{"", true}, Case{".5", true},
                   Case{"3.", true}, Case{"-", true}, Case{"Play", false}, Case{"1.2.3", false}, Case{"1e5", false},
                   Case{" 12", false}, Case{"12a", false}, Case{"--1", false}, Case{"钥匙: 3", false}})
        EXPECT_EQ(FileManager::IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

class Collector : public LocWorld {
protected:
    std::string file() const { return (fs::path(data.str()) / "languageconfig.txt").string(); }
    engine::SceneObject& panel() {
        engine::SceneObject& p = e.createObject("Panel");
        // Only "Play" should be collected here; the other three count as numeric.
        for (const char* t : {"12", "-3.5", "", "Play"}) text(p, t, t);
        engine::SceneObject& hidden = e.createObject("Hidden", &p);
        // The inactive branch repeats "Play" to test for duplicates and adds one new text, which
        // shows that inactive objects are visited.
        hidden.setActive(false);
        text(hidden, "Again", "Play");
        text(hidden, "钥匙", "钥匙: ");
        return p;
    }
};

TEST_F(Collector, CollectsEachTextOnceIntoTheDataFolder) {
    start(true);
    lm->printTextArrr = true;
    engine::SceneObject& p = panel();
    FileManager::partText(p);
    EXPECT_EQ(engine::readFile(file()), std::optional<std::string>("{\"1.0\",\"\",\"Play\"},\n{\"1.0\",\"\",\"钥匙: \"},\n"));
    // Both texts are already known, so a second walk must leave the file at the same length.
    FileManager::partText(p);
    EXPECT_EQ(engine::readFile(file())->size(), std::string("{\"1.0\",\"\",\"Play\"},\n{\"1.0\",\"\",\"钥匙: \"},\n").size());
    EXPECT_FALSE(fs::exists("E:")) << "nothing is written where the historical name points";

    // A null root is accepted, and the file written above must be gone afterwards.
    FileManager::addRootText(nullptr);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Collector, WritesNothingWithTheSwitchOffOrWithoutAManager) {
    // Runs before start() on purpose: without a manager the call has to return quietly, not throw.
    FileManager::WriteFile(FileManager::kTextFile, "x");  // no manager
    start(true);
    FileManager::partText(panel());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(FileManager::addht.count("Play"), 1u) << "collected even though not written";
}

TEST_F(Collector, AnyPathIsReducedToItsFileNameInTheDataFolder) {
    start(true);
    lm->printTextArrr = true;
    FileManager::WriteFile("../../escape.txt", "a");
    FileManager::WriteFile("/tmp/absolute.txt", "b");
    EXPECT_EQ(engine::readFile((fs::path(data.str()) / "escape.txt").string()), std::optional<std::string>("a\n"));
    EXPECT_EQ(engine::readFile((fs::path(data.str()) / "absolute.txt").string()), std::optional<std::string>("b\n"));
    // A path ending in a slash leaves no file name after the reduction, so it is logged as an
    // error.
    FileManager::WriteFile("dir/", "c");
    EXPECT_TRUE(errorContaining("no file name"));
}

TEST_F(Collector, WithoutADataFolderNothingIsWrittenAndTheReasonIsLogged) {
    engine::Engine eng(types, engine::EngineConfig{contentDir(), "", "", 1});
    engine::RecordingHost h;
    eng.setHost(&h);
    auto& m = eng.createObject("LanguageManager").addComponent<loc::LanguageManager>();
    eng.runFrame(0.1);
    // With the switch on and the manager created by the frame above, the missing folder is the
    // only reason left not to write.
    m.printTextArrr = true;
    engine::LogCapture lines(eng.log());
    FileManager::WriteFile(FileManager::kTextFile, "x");
    EXPECT_TRUE(lines.contains("no persistent-data folder"));
    EXPECT_FALSE(fs::exists("languageconfig.txt"));
}

}  // namespace
}  // namespace loctest
