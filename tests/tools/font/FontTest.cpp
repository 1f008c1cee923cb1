// The font the game ships: it holds a glyph for every character the game can show, it is what
// the subsetter makes from today's texts byte for byte, and it stays small for the APK.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/FileIO.h"
#include "tools/font/FontCharacters.h"

namespace fs = std::filesystem;

namespace {

fs::path contentDir() {
    const char* env = std::getenv("GRIMBY_CONTENT");
    return fs::path(env && *env ? env : GRIMBY_CONTENT_FALLBACK);
}
fs::path fontFile() { return contentDir() / "fonts" / "NotoSansCJKsc-Grimby.otf"; }

std::string hex(char32_t c) {
    std::ostringstream s;
    s << "U+" << std::hex << std::uppercase << unsigned(c);
    return s.str();
}

// The characters of `chars` the font at `file` has no glyph for, as "U+XXXX x" items.
std::string missingGlyphs(const fs::path& file, const std::u32string& chars) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return "FreeType did not start";
    std::string missing;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) {
        missing = "cannot open " + file.string();
    } else {
        for (char32_t c : chars)
            if (FT_Get_Char_Index(face, FT_ULong(c)) == 0) missing += hex(c) + " " + tools::toUtf8(std::u32string(1, c)) + "; ";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return missing;
}

TEST(GameFont, HasAGlyphForEveryCharacterTheGameShows) {
    const std::u32string chars = tools::gameCharacters(contentDir());
    // Both languages are there: Latin letters, the table's Chinese, the toasts' texts.
    EXPECT_NE(chars.find(U'K'), std::u32string::npos);
    EXPECT_NE(chars.find(U'钥'), std::u32string::npos);
    EXPECT_NE(chars.find(U'励'), std::u32string::npos);  // 成功获得奖励
    EXPECT_NE(chars.find(U'戏'), std::u32string::npos);  // the start-up scene's health notice
    EXPECT_EQ(missingGlyphs(fontFile(), chars), "") << "regenerate with: cmake --build --preset default --target gen_font";
}

// A text with a character outside the subset is caught: the check is not vacuous.
TEST(GameFont, ACharacterOutsideTheSubsetIsReported) {
    const std::string missing = missingGlyphs(fontFile(), U"龘");
    EXPECT_NE(missing.find("U+9F98"), std::string::npos) << missing;
}

// Same texts, same subsetter, same source font: the same bytes as the committed file.
TEST(GameFont, RegeneratingGivesTheCommittedFile) {
    const fs::path dir = fs::temp_directory_path() / ("grimby_font_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path chars = dir / "chars.txt", out = dir / "font.otf";
    std::ofstream(chars, std::ios::binary) << tools::toUtf8(tools::gameCharacters(contentDir())) << "\n";
    const std::string cmd = std::string("sh ") + GRIMBY_MAKE_FONT + " '" + chars.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto made = engine::readFile(out.string());
    const auto committed = engine::readFile(fontFile().string());
    fs::remove_all(dir);
    ASSERT_TRUE(made && committed);
    EXPECT_TRUE(*made == *committed) << "content/fonts is stale: cmake --build --preset default --target gen_font";
}

TEST(GameFont, StaysSmall) {
    // The whole APK has 15 MB; the full collection is 19 MB, the subset a few dozen KB.
    EXPECT_LT(fs::file_size(fontFile()), 200u * 1024);
}

}  // namespace
