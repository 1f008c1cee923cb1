// The meshes in content/navmesh/ are exactly what the tool bakes from the committed scenes: a
// changed level (or bake) whose mesh was not baked again fails here, as does a stray file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/FileIO.h"
#include "tools/navmesh/ShippedMeshes.h"

namespace fs = std::filesystem;

namespace {

std::string contentDir() {
    const char* env = std::getenv("GRIMBY_CONTENT");
    return env && *env ? env : GRIMBY_CONTENT_FALLBACK;
}

#if defined(__x86_64__)
constexpr bool kBakesLikeTheTools = true;
#else
constexpr bool kBakesLikeTheTools = false;
#endif

TEST(ShippedMeshes, TheCommittedMeshesAreTheToolsOutputByteForByte) {
    const auto meshes = tools::bakeShippedMeshes(contentDir());
    ASSERT_FALSE(meshes.empty()) << "the level has agents, so it has a mesh";
    const fs::path folder = fs::path(contentDir()) / "navmesh";
    std::set<std::string> expected;
    for (const auto& m : meshes) {
        SCOPED_TRACE(m.scene);
        expected.insert(m.fileName);
        const auto committed = engine::readFile((folder / m.fileName).string());
        EXPECT_TRUE(committed) << "no committed mesh is named by the bake of " << m.scene << " (" << m.fileName
                               << ").\nBake again with: gen_navmesh content";
        // The name is the key of what was baked, the same on every machine. The bytes are the
        // x86-64 tools' arithmetic: Debian's arm64 Recast fuses multiply-adds, so a bake there
        // differs in the last bits and only a stale name tells there.
        if (committed && kBakesLikeTheTools) {
            EXPECT_TRUE(*committed == m.bytes) << "differs from the bake of " << m.scene << " (" << m.fileName
                                               << ").\nBake again with: gen_navmesh content";
        }
    }
    for (const auto& f : fs::directory_iterator(folder))
        EXPECT_TRUE(expected.count(f.path().filename().string()))
            << f.path() << " belongs to no scene any more.\nBake again with: gen_navmesh content";
}

TEST(ShippedMeshes, BakingTwiceGivesTheSameBytes) {
    const auto a = tools::bakeShippedMeshes(contentDir());
    const auto b = tools::bakeShippedMeshes(contentDir());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].fileName, b[i].fileName);
        EXPECT_TRUE(a[i].bytes == b[i].bytes) << a[i].scene;
    }
}

}  // namespace
