// The committed level is exactly what the generator makes: a hand edit of level.json, or a
// generator change whose output was not committed, fails here with the first differing line.
#include "tools/level/LevelGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/FileIO.h"

namespace {

std::string contentDir() {
    const char* env = std::getenv("GRIMBY_CONTENT");
    return env && *env ? env : GRIMBY_CONTENT_FALLBACK;
}

TEST(LevelFile, IsTheGeneratorsOutputByteForByte) {
    const std::string path = (std::filesystem::path(contentDir()) / "scenes/level.json").string();
    const auto committed = engine::readFile(path);
    ASSERT_TRUE(committed) << path << " cannot be read";
    const std::string generated = tools::levelText();
    if (*committed == generated) return;

    std::istringstream a(*committed), b(generated);
    std::string la, lb;
    int line = 1;
    while (true) {
        const bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
        if (!ga || !gb || la != lb) {
            FAIL() << path << " differs from the generator at line " << line << ":\n  committed: "
                   << (ga ? la : "<end>") << "\n  generated: " << (gb ? lb : "<end>")
                   << "\nRegenerate with: gen_level content/scenes/level.json";
        }
        ++line;
    }
}

TEST(LevelFile, GeneratingTwiceGivesTheSameText) { EXPECT_EQ(tools::levelText(), tools::levelText()); }

}  // namespace
