// Navigation-mesh files — cached in the data folder or shipped with the content — are handed
// to Detour only once they prove themselves. A damaged one costs one error line and a bake;
// a cached one is removed and written again; a shipped one is left as it is. A limit on the
// size of the files the process may write makes the cache write fail instead of ending it.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "InChild.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace fs = std::filesystem;
using engine::Vec3;

namespace {

// A 40 × 30 m floor with twenty walls: a mesh of some kilobytes, as a level's is.
class Level {
public:
    // The types must be registered before the engine that is built from them. The log capture is
    // attached before any bake, so a test reads each line its own bake writes.
    Level(const std::string& cacheDir, const std::string& shippedDir = {}) {
        engine::registerCoreTypes(types_);
        engine::registerPhysicsTypes(types_);
        engine::registerNavTypes(types_);
        eng_ = std::make_unique<engine::Engine>(types_);
        nav_ = &engine::addNavSystem(*eng_, cacheDir, shippedDir);
        log_ = std::make_unique<engine::LogCapture>(eng_->log());
        box({20, -0.5f, 15}, {40, 1, 30});
        // Five columns 8 m apart and four rows 7 m apart, with walls turned across and along by
        // turns. For i = 7 the column is 2 and the row 1, so the wall stands at x = 20, z = 11.5
        // and runs along z.
        for (int i = 0; i < 20; ++i) {
            const bool across = i % 2 == 0;
            box({float(i % 5) * 8 + 4, 1.5f, float(i / 5) * 7 + 4.5f}, across ? Vec3(5, 3, 0.3f) : Vec3(0.3f, 3, 4));
        }
    }
    void box(Vec3 pos, Vec3 size) {
        auto& o = eng_->createObject("Box");
        o.transform().setPosition(pos);
        o.addComponent<engine::BoxCollider>().size = size;
    }
    engine::Engine& engine() { return *eng_; }
    engine::NavSystem& nav() { return *nav_; }
    engine::LogCapture& log() { return *log_; }
    // Asks for a way between opposite corners of the floor. A usable path has at least its two
    // ends, so an empty or one-point answer counts as no path.
    bool walks() { return nav_->findPath({1, 0, 1}, {39, 0, 29}).size() >= 2; }

private:
    // Members go in reverse order: the capture lets go of the log before the engine that owns it
    // dies, and the engine dies before the type registry it was built with.
    engine::TypeRegistry types_;
    std::unique_ptr<engine::Engine> eng_;
    engine::NavSystem* nav_ = nullptr;
    std::unique_ptr<engine::LogCapture> log_;
};

class Folder {
public:
    // The process id keeps parallel test runs apart, the counter keeps folders within one run
    // apart. Clearing first matters because process ids come round again and a killed run leaves
    // its folder behind.
    Folder() : path_(fs::temp_directory_path() / ("grimby-navfile-" + std::to_string(::getpid()) + "-" + std::to_string(n_++))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    std::string path() const { return path_.string(); }
    // Directory order is unspecified, so the answer means something only while there is a single
    // entry; an empty folder gives an empty string.
    std::string only() const {  // the one file in it
        std::string found;
        for (auto& f : fs::directory_iterator(path_)) found = f.path().string();
        return found;
    }

private:
    static inline int n_ = 0;
    fs::path path_;
};

// A cache folder holding the level's mesh as a first run leaves it.
std::string bakeInto(const Folder& cache) {
    Level first(cache.path());
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // string cannot do.
    EXPECT_TRUE(first.nav().bake());
    return cache.only();
}

std::string cut(std::string bytes, size_t n) { return bytes.substr(0, n); }

// The standard fixes the output of mt19937, so a seed names the same damage on every run. The
// input must not be empty, or the remainder would divide by zero.
std::string changedBytes(std::string bytes, unsigned seed) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 4; ++i) {
        // Staying within the first 2048 bytes aims the damage at the file header and the start of
        // the tile data.
        const size_t at = rng() % std::min<size_t>(2048, bytes.size());
        // The mask lies between 1 and 255, never 0, so each step really alters the byte it picks.
        bytes[at] = char(bytes[at] ^ (1 + rng() % 255));
    }
    return bytes;
}

TEST(NavMeshFile, ADamagedCacheFileIsRemovedAndBakedAgainWithOneLine) {
    struct Case {
        std::string name;
        std::function<std::string(const std::string&)> damage;
    };
    std::vector<Case> cases;
    // 0 leaves an empty file, and 12 ends in the middle of the key, which fills bytes 8 to 15. The
    // lambda copies n because it runs after the loop variable is gone.
    for (size_t n : {0u, 12u, 100u, 1000u, 12000u}) cases.push_back({"cut to " + std::to_string(n), [n](auto& b) { return cut(b, n); }});
    for (unsigned seed = 1; seed <= 12; ++seed)
        cases.push_back({"4 bytes changed, seed " + std::to_string(seed), [seed](auto& b) { return changedBytes(b, seed); }});
    cases.push_back({"a byte added", [](auto& b) { return b + '\0'; }});
    cases.push_back({"raw Detour data, as files were once kept", [](auto& b) { return b.substr(engine::kNavMeshFileHeaderBytes); }});

    Folder cache;
    const std::string file = bakeInto(cache);
    const std::string good = engine::readFile(file).value();
    ASSERT_GT(good.size(), 12000u) << "the cuts must fall inside the file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damage is applied to the bytes of the first bake, so no case builds on the one before
        // it.
        engine::writeFileAtomically(file, c.damage(good));
        // The same geometry gives the same key and so the same file name; that is what makes this
        // level open the damaged file.
        Level level(cache.path());
        ASSERT_TRUE(level.nav().bake());
        EXPECT_EQ(level.nav().bakesDone(), 1);
        ASSERT_EQ(level.log().lines().size(), 1u);
        EXPECT_NE(level.log().lines()[0].text.find("navigation mesh: cached file " + file + " refused ("), std::string::npos)
            << level.log().lines()[0].text;
        EXPECT_NE(level.log().lines()[0].text.find("; removed, baking again"), std::string::npos);
        EXPECT_TRUE(level.walks());
        // Comparing whole files relies on a bake of the same level giving the same bytes each
        // time.
        EXPECT_EQ(engine::readFile(file), good) << "written again, whole";
    }
}

TEST(NavMeshFile, AWholeCacheFileIsTakenWithoutABake) {
    Folder cache;
    bakeInto(cache);
    Level level(cache.path());
    ASSERT_TRUE(level.nav().bake());
    EXPECT_EQ(level.nav().bakesDone(), 0);
    EXPECT_EQ(level.nav().cacheHits(), 1);
    EXPECT_TRUE(level.walks());
    EXPECT_TRUE(level.log().lines().empty());
}

// A level that changed bakes under another key; the files of the keys before it go, and nothing
// else in the folder is touched.
TEST(NavMeshFile, WritingAMeshRemovesTheCacheFilesOfOtherKeys) {
    Folder cache;
    const fs::path dir = cache.path();
    const std::string old = engine::readFile(bakeInto(cache)).value();
    // Under this name the mesh stands for one left by a different level: the name no longer
    // matches the key of any level baked here.
    fs::rename(cache.only(), dir / "00000000000000aa.navmesh");
    // What gets removed is sixteen lower-case hex digits followed by .navmesh, or that with .tmp,
    // as an interrupted write would leave.
    const std::vector<std::string> ours = {"00000000000000aa.navmesh", "0123456789abcdef.navmesh.tmp"};
    // Each name misses the pattern in one way: no key at all, upper-case digits, something after
    // the extension, fifteen digits, a longer extension, or a word in place of the digits.
    const std::vector<std::string> notOurs = {"notes.txt", "0123456789ABCDEF.navmesh", "0123456789abcdef.navmesh.bak",
                                              "123456789abcdef.navmesh", "0123456789abcdef.navmeshes", "keep.navmesh"};
    for (auto& n : ours) engine::writeFileAtomically((dir / n).string(), old);
    for (auto& n : notOurs) engine::writeFileAtomically((dir / n).string(), "not a mesh");
    fs::create_directories(dir / "fedcba9876543210.navmesh");  // a folder under our name is not ours either

    Level level(cache.path());
    // One more wall changes the geometry and with it the key, so the level has to bake and write a
    // new file.
    level.box({20, 1.5f, 2}, {10, 3, 0.3f});
    ASSERT_TRUE(level.nav().bake());
    EXPECT_EQ(level.nav().bakesDone(), 1);
    for (auto& n : ours) EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (auto& n : notOurs) EXPECT_EQ(engine::readFile((dir / n).string()), "not a mesh") << n;
    EXPECT_TRUE(fs::is_directory(dir / "fedcba9876543210.navmesh"));
    std::vector<std::string> added;  // besides what the test put there
    for (auto& f : fs::directory_iterator(dir))
        if (f.is_regular_file() && std::find(notOurs.begin(), notOurs.end(), f.path().filename()) == notOurs.end())
            added.push_back(f.path().filename().string());
    ASSERT_EQ(added.size(), 1u) << "only the new mesh";
    EXPECT_EQ(fs::path(added[0]).extension(), ".navmesh");
    EXPECT_TRUE(level.walks());
    EXPECT_TRUE(level.log().lines().empty());

    // Taken from the cache at the next start: a whole file, and nothing to remove.
    Level again(cache.path());
    // The added wall must be repeated exactly, or the key would differ and the level would bake
    // again.
    again.box({20, 1.5f, 2}, {10, 3, 0.3f});
    ASSERT_TRUE(again.nav().bake());
    EXPECT_EQ(again.nav().bakesDone(), 0);
    EXPECT_TRUE(again.log().lines().empty());
}

// Tile data that passes the checksum (sealed again after the change) must still make sense.
TEST(NavMeshFile, TileDataIsCheckedAgainstItsOwnHeader) {
    Folder cache;
    const std::string good = engine::readFile(bakeInto(cache)).value();
    const std::uint64_t key = [&] {
        std::uint64_t k = 0;
        // The key is stored lowest byte first: bytes 34 12 and six zeros read as 0x1234. Without
        // the cast to unsigned char a byte of 0x80 or more could be sign-extended and set all the
        // higher bits.
        for (int i = 0; i < 8; ++i) k |= std::uint64_t(static_cast<unsigned char>(good[8 + size_t(i)])) << (8 * i);
        return k;
    }();
    const std::vector<unsigned char> tile(good.begin() + engine::kNavMeshFileHeaderBytes, good.end());
    // The untouched file must pass first, so that each refusal below can only come from the change
    // made.
    ASSERT_TRUE(engine::decodeNavMeshFile(good, key).accepted());

    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    // Detour rounds each section of a tile up to four bytes: 13 becomes 16, while 12 stays 12. The
    // offsets below follow its order: header, vertices, polygons, links, detail meshes, detail
    // vertices, detail triangles, tree.
    auto pad = [](size_t n) { return (n + 3) & ~size_t(3); };
    const size_t polys = pad(sizeof(dtMeshHeader)) + pad(12 * size_t(h.vertCount));
    const size_t detailMeshes = polys + pad(sizeof(dtPoly) * size_t(h.polyCount)) + pad(sizeof(dtLink) * size_t(h.maxLinkCount));
    const size_t detailTris = detailMeshes + pad(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) + pad(12 * size_t(h.detailVertCount));
    // Counted back from the end, which holds as long as the tile has no off-mesh connections;
    // Detour puts those after the tree.
    const size_t bvNodes = tile.size() - sizeof(dtBVNode) * size_t(h.bvNodeCount);
    auto firstVertex = [pad](std::vector<unsigned char>& t, float x) {
        std::memcpy(t.data() + pad(sizeof(dtMeshHeader)), &x, sizeof x);
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> change;
        const char* problem;
    };
    // The structs are copied out, edited and copied back, because a byte vector gives no typed
    // object to edit in place.
    auto header = [](std::vector<unsigned char>& t, auto edit) {
        dtMeshHeader x;
        std::memcpy(&x, t.data(), sizeof x);
        edit(x);
        std::memcpy(t.data(), &x, sizeof x);
    };
    auto poly = [polys](std::vector<unsigned char>& t, auto edit) {
        dtPoly p;
        std::memcpy(&p, t.data() + polys, sizeof p);
        edit(p);
        std::memcpy(t.data() + polys, &p, sizeof p);
    };
    // The last column is text the refusal must contain, tying each change to the check meant to
    // catch it. A neighbour of 30000 stays below 0x8000, the bit marking a link to another tile,
    // so it reads as a polygon number. Nine corners exceed Detour's six. At 1e4 steps per metre,
    // 16 bits reach only about 6.5 m, far less than the 40 m floor.
    const Case cases[] = {
        {"more polygons than the data holds", [&](auto& t) { header(t, [](dtMeshHeader& x) { x.polyCount += 1; }); }, "counts"},
        {"a negative count", [&](auto& t) { header(t, [](dtMeshHeader& x) { x.detailTriCount = -1; }); }, "counts"},
        {"another tile position", [&](auto& t) { header(t, [](dtMeshHeader& x) { x.x = 3; }); }, "single tile"},
        {"a polygon vertex out of range", [&](auto& t) { poly(t, [&](dtPoly& p) { p.verts[1] = 60000; }); }, "missing vertex"},
        {"a neighbour out of range", [&](auto& t) { poly(t, [&](dtPoly& p) { p.neis[0] = 30000; }); }, "missing neighbour"},
        {"too many polygon corners", [&](auto& t) { poly(t, [](dtPoly& p) { p.vertCount = 9; }); }, "malformed"},
        // Found by fuzz_navmesh: Detour's nearest point read through a null pointer.
        {"a detail mesh without a boundary edge",
         [&](auto& t) {
             dtPolyDetail d;
             std::memcpy(&d, t.data() + detailMeshes, sizeof d);
             // A detail triangle takes four bytes, three vertex indices and then the edge flags;
             // clearing the fourth leaves no edge marked as boundary.
             for (unsigned k = 0; k < d.triCount; ++k) t[detailTris + (d.triBase + k) * 4 + 3] = 0;
         },
         "no boundary edge"},
        // Found by fuzz_navmesh too: a finite vertex at 1e38 m makes Detour's squared distances
        // infinite, so its height query finds no nearest edge and reads through a null pointer.
        {"a vertex far outside the tile", [&](auto& t) { firstVertex(t, 1e38f); }, "vertex 0 lies outside the tile's bounds"},
        {"a vertex that is not a number", [&](auto& t) { firstVertex(t, std::nanf("")); }, "outside the tile's bounds"},
        {"bounds as wide as the vertex", [&](auto& t) {
             // Moving the bound along with the vertex keeps the vertex inside it, so the check on
             // vertices passes and the one on the bounds themselves has to refuse.
             firstVertex(t, 1e38f);
             header(t, [](dtMeshHeader& x) { x.bmax[0] = 1e38f; });
         }, "bounds beyond"},
        {"bounds wider than the tree's 16-bit steps", [&](auto& t) { header(t, [](dtMeshHeader& x) { x.bvQuantFactor = 1e4f; }); },
         "too wide for its tree's steps"},
        {"a node skipping past the tree",
         [&](auto& t) {
             dtBVNode n;
             std::memcpy(&n, t.data() + bvNodes, sizeof n);
             // In Detour's tree a negative index marks an inner node and gives the number of nodes
             // to skip when its box is missed, here a million.
             n.i = -1000000;
             std::memcpy(t.data() + bvNodes, &n, sizeof n);
         },
         "outside the tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> t = tile;
        c.change(t);
        // Encoding again gives the changed tile a matching checksum and the right key, so only the
        // checks on the tile's content are left to refuse it.
        const auto check = engine::decodeNavMeshFile(engine::encodeNavMeshFile(key, t), key);
        EXPECT_FALSE(check.accepted());
        EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
    }
}

TEST(NavMeshFile, ShippedMeshesAreTakenWhenTheyMatchAndLeftAloneWhenDamaged) {
    Folder shipped, cache;
    // The shipped file is made by baking with the shipped folder in the place of a cache folder.
    const std::string file = bakeInto(shipped);  // the content tools' output
    {
        Level level(cache.path(), shipped.path());
        ASSERT_TRUE(level.nav().bake());
        EXPECT_EQ(level.nav().shippedLoads(), 1);
        EXPECT_EQ(level.nav().bakesDone(), 0);
        EXPECT_TRUE(level.walks());
        EXPECT_TRUE(level.log().lines().empty());
        EXPECT_TRUE(fs::is_empty(cache.path())) << "nothing to cache";
    }
    {
        // The level changed after its mesh was shipped: another key, so the stale mesh is not used.
        Level level(cache.path(), shipped.path());
        level.box({20, 1.5f, 2}, {10, 3, 0.3f});
        ASSERT_TRUE(level.nav().bake());
        EXPECT_EQ(level.nav().shippedLoads(), 0);
        EXPECT_EQ(level.nav().bakesDone(), 1);
        EXPECT_TRUE(level.log().lines().empty());
    }
    const std::string good = engine::readFile(file).value();
    const std::string damaged = changedBytes(good, 7);
    engine::writeFileAtomically(file, damaged);
    // The cache now holds only the changed level's mesh, under another key. This level has the
    // original geometry, so it finds no cached file, meets the damaged shipped one and must bake.
    Level level(cache.path(), shipped.path());
    ASSERT_TRUE(level.nav().bake());
    EXPECT_EQ(level.nav().bakesDone(), 1);
    ASSERT_EQ(level.log().lines().size(), 1u);
    EXPECT_NE(level.log().lines()[0].text.find("shipped file " + file + " refused"), std::string::npos);
    EXPECT_EQ(engine::readFile(file), damaged) << "the content is not ours to change";
    EXPECT_TRUE(level.walks());
}

TEST(NavMeshFile, AFileSizeLimitFailsTheCacheWriteInsteadOfEndingTheProcess) {
    Folder cache;
    // The limit holds for the whole process, and an ordinary process cannot raise a lowered hard
    // limit again, so it is set in a child.
    auto end = reliabilitytest::inChild([&] {
        // 4096 bytes is well below the mesh file, which the first test requires to exceed 12000.
        // By default a write past the limit raises SIGXFSZ and ends the process; otherwise it
        // fails with EFBIG, the "File too large" expected below.
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        Level level(cache.path());
        const bool baked = level.nav().bake();
        std::string out = baked && level.walks() ? "baked\n" : "no mesh\n";
        for (auto& t : level.log().texts()) out += t + "\n";
        return out;
    });
    ASSERT_TRUE(end.finished) << end.how << "\n" << end.output;
    // The text runs across the line break, so the write error must be the first line logged, after
    // a bake that still gave a walkable mesh.
    EXPECT_NE(end.output.find("baked\nnavigation mesh: cannot write the cache file"), std::string::npos) << end.output;
    EXPECT_NE(end.output.find("File too large"), std::string::npos) << end.output;
    EXPECT_TRUE(fs::is_empty(cache.path())) << "no partial file is left";
}

}  // namespace
