// Programs kept between runs in the data folder: a renderer made from them draws what one
// built from source draws, a damaged file is built again and replaced, and without a folder
// nothing is written.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "RenderFixture.h"
#include "engine/render/gl/ProgramBinaries.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A lit box in front of the camera with a text over it: a scene program and the interface's.
const char* kScene = R"([
  {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}], "children": [
    {"name": "Lamp", "components": [{"type": "Light", "kind": "point", "intensity": 3, "range": 8}]}]},
  {"name": "Box", "transform": {"position": [0, 0, 3]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": [0.8, 0.5, 0.2, 1]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "T", "components": [{"type": "RectTransform", "sizeDelta": [120, 40]},
      {"type": "Text", "text": "Grimby", "fontSize": 20, "alignment": 4}]}]}])";

// The base constructor has already registered the types and made an engine without a data folder.
// This one replaces that engine and keeps the registry, so the interface systems have to be added
// again: the first set went to the engine that is dropped here.
struct KeptWorld : RenderWorld {
    explicit KeptWorld(const std::string& dataDir) {
        EngineConfig cfg;
        cfg.contentDir = contentDir();
        cfg.dataDir = dataDir;
        e = std::make_unique<Engine>(types, cfg);
        addUiSystems(*e);
        load(kScene);
    }
};

struct ProgramBinariesTest : ::testing::Test {
    // The process id keeps test programs running side by side out of each other's folder. Ids come
    // round again, so SetUp also clears whatever an earlier run may have left.
    fs::path dir = fs::temp_directory_path() / ("grimby-glprograms-" + std::to_string(getpid()));
    fs::path kept = dir / "glprograms";
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The folder is tested first because directory_iterator throws on a missing one. No folder
    // therefore gives an empty list, the same as an empty folder.
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        if (fs::is_directory(kept))
            for (const auto& f : fs::directory_iterator(kept)) out.push_back(f.path());
        return out;
    }
};

}  // namespace

TEST_F(ProgramBinariesTest, AKeptProgramDrawsAsTheBuiltOneAndADamagedOneIsBuiltAgain) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld plain;
    plain.load(kScene);
    const Frame built = draw(plain, false);
    // Without this check two black frames would compare equal and the rest would prove nothing.
    ASSERT_GT(built.brightness(0.3, 0.3, 0.7, 0.7), 10) << "the box is drawn";

    {
        // SetUp removed the folder, so this run finds no kept program and has to build from
        // source. The files it leaves are what the loop below damages.
        KeptWorld first(dir.string());
        EXPECT_EQ(draw(first, false).px, built.px);
    }
    const std::vector<fs::path> made = files();
    if (made.empty()) GTEST_SKIP() << "the driver keeps no program binaries";
    EXPECT_GE(made.size(), 2u) << "the interface's and the box's programs at least";

    struct Damage {
        const char* what;
        std::string bytes;  // written over every kept file
    };
    const Damage cases[] = {{"kept as made", ""}, {"garbage", std::string(300, '\x5a')}, {"empty", std::string()},
                            {"cut short", "GPB2"}};
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // Compared as std::string, since two char pointers would be compared by address.
        if (std::string(d.what) != "kept as made")
            for (const fs::path& f : made) std::ofstream(f, std::ios::binary | std::ios::trunc) << d.bytes;
        KeptWorld again(dir.string());
        // draw makes a new renderer each time, so every pass has to get its programs afresh. An
        // equal picture does not show that the file was replaced, hence the look at the files
        // afterwards.
        EXPECT_EQ(draw(again, false).px, built.px);
        for (const fs::path& f : made) {
            std::ifstream in(f, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            // Both checks are needed: the 300 bytes of garbage would pass the size but not the
            // tag, while the four bytes of "cut short" would pass the tag but not the size.
            EXPECT_GT(bytes.size(), 100u) << f << " is a whole binary again";
            EXPECT_EQ(bytes.substr(0, 4), "GPB2") << f;
        }
    }
}

// A driver stand-in that hands out a fixed binary and records what it is given back: some
// phone drivers crash on a damaged binary, so a file whose bytes are not the driver's own must
// never reach it.
namespace fake {
const std::string kBinary = "a driver's program binary, as it gave it";
std::string handedBack;
int calls = 0;
GLuint createProgram() { return 7; }
void deleteProgram(GLuint) {}
// Any query but the length is answered GL_TRUE, so a question about link status reads as success.
void getProgramiv(GLuint, GLenum name, GLint* out) {
    *out = name == GL_PROGRAM_BINARY_LENGTH ? GLint(kBinary.size()) : GL_TRUE;
}
// Copies no more than the caller's buffer holds and reports the count, as the bytes carry no
// terminator.
void getProgramBinary(GLuint, GLsizei size, GLsizei* written, GLenum* format, void* bytes) {
    *written = std::min(size, GLsizei(kBinary.size()));
    *format = 0x1234;
    std::memcpy(bytes, kBinary.data(), std::size_t(*written));
}
void programBinary(GLuint, GLenum, const void* bytes, GLsizei size) {
    ++calls;
    handedBack.assign(static_cast<const char*>(bytes), std::size_t(size));
}
}  // namespace fake

TEST_F(ProgramBinariesTest, OnlyTheDriversOwnBytesAreHandedBackToIt) {
    gl::Api api;
    api.CreateProgram = fake::createProgram;
    api.DeleteProgram = fake::deleteProgram;
    api.GetProgramiv = fake::getProgramiv;
    api.GetProgramBinary = fake::getProgramBinary;
    api.ProgramBinary = fake::programBinary;
    // The table needs no GL context, so this test also runs on machines where the other two are
    // skipped.
    gl::ProgramBinaries binaries(api, kept.string());
    binaries.keep(1, "k");

    fake::calls = 0;
    // 7 is the name createProgram hands out, so load returned the program it made and filled.
    EXPECT_EQ(binaries.load("k"), 7u);
    EXPECT_EQ(fake::handedBack, fake::kBinary);

    std::string file;
    {
        std::ifstream in(binaries.pathOf("k"), std::ios::binary);
        file.assign((std::istreambuf_iterator<char>(in)), {});
    }
    ASSERT_GT(file.size(), fake::kBinary.size());
    // Each case starts from the untouched copy in file, so damage does not add up. Flipping a bit
    // with ^= changes the byte whatever it held, where writing a fixed value might happen to match
    // it.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {{"a byte of the binary changed", [&] { std::string f = file; f[f.size() - 5] ^= 0x20; return f; }()},
                   {"the binary's end cut off", file.substr(0, file.size() - 3)},
                   {"the checksum changed", [&] { std::string f = file; f[9] ^= 1; return f; }()}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        std::ofstream(binaries.pathOf("k"), std::ios::binary | std::ios::trunc) << d.bytes;
        fake::calls = 0;
        // GL never uses 0 as a program's name, so it can stand for "nothing usable kept".
        EXPECT_EQ(binaries.load("k"), 0u);
        EXPECT_EQ(fake::calls, 0) << "the driver was handed bytes it never made";
    }
}

TEST_F(ProgramBinariesTest, WithoutADataFolderNothingIsKept) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    const fs::path cwd = fs::current_path();
    fs::create_directories(dir);
    // Anything written to a relative path would now land in this empty folder, where the last
    // check sees it.
    fs::current_path(dir);
    RenderWorld w;
    w.load(kScene);
    draw(w, false);
    // Put back before the check, since later tests may find their content by a relative path and
    // TearDown deletes this folder.
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir));
}
