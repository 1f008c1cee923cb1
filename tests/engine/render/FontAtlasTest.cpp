/*
 * Exercises UTF-8 decoding, glyph lookup and text layout with the game's own font file instead of
 * a stub. The decoding cases need no atlas; the glyph and layout cases first open the font that
 * gameFont() locates and stop there if that fails. Layout is judged by the corner coordinates of
 * the quads alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/gl/FontAtlas.h"

using engine::gl::FontAtlas;

namespace {
// The game's font, from the content folder CTest names.
std::string gameFont() {
    // Unset and empty are treated alike: both fall back to "content" under the working directory.
    const char* dir = std::getenv("GRIMBY_CONTENT");
    return std::string(dir && *dir ? dir : "content") + "/" + FontAtlas::kGameFont;
}
}  // namespace

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(engine::gl::decodeUtf8("钥匙: 3"), U"钥匙: 3");
    // The literal is split because a hex escape takes every hex digit that follows, so an unbroken
    // \xffb would swallow the b.
    EXPECT_EQ(engine::gl::decodeUtf8("a\xff" "b"), U"a\uFFFDb");
    // These are the first two of the three bytes of 钥; each gives a replacement of its own.
    EXPECT_EQ(engine::gl::decodeUtf8("\xe9\x92"), U"\uFFFD\uFFFD");  // cut short at the end
    EXPECT_EQ(engine::gl::decodeUtf8(""), U"");
}

TEST(FontAtlas, TheChineseFaceHasTheGameGlyphs) {
    FontAtlas f;
    std::string why;
    ASSERT_TRUE(f.open(gameFont(), &why)) << why;
    for (char32_t c : {U'钥', U'匙', U'门', U'K', U'3'}) {
        const auto& g = f.glyph(c, 24);
        EXPECT_TRUE(g.inFont) << int(c);
        EXPECT_GT(g.width * g.height, 0) << int(c);
    }
    EXPECT_FALSE(f.glyph(0x10FFFD, 24).inFont);  // a private-use character no font has
}

TEST(FontAtlas, AMissingFontFileIsRefusedWithItsName) {
    FontAtlas f;
    std::string why;
    EXPECT_FALSE(f.open("/nonexistent/font.otf", &why));
    EXPECT_NE(why.find("/nonexistent/font.otf"), std::string::npos) << why;
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.open({}, &why));
}

TEST(FontAtlas, LayoutWrapsAndAligns) {
    FontAtlas f;
    std::string why;
    ASSERT_TRUE(f.open(gameFont(), &why)) << why;
    auto top = [](const std::vector<engine::gl::TextQuad>& q) {
        float t = -1e9f;
        for (auto& x : q) t = std::max(t, x.y1);
        return t;
    };
    // Counts lines by the quads' lower edges: an edge within 8 of one already kept is the same
    // line, so a descending p does not count as another.
    auto lines = [](const std::vector<engine::gl::TextQuad>& q) {
        std::vector<float> ys;
        for (auto& x : q)
            if (std::none_of(ys.begin(), ys.end(), [&](float y) { return std::abs(y - x.y0) < 8; })) ys.push_back(x.y0);
        return ys.size();
    };
    auto one = f.layout("Press E to open", 20, 1000, 100, 0);
    auto wrapped = f.layout("Press E to open", 20, 80, 100, 0);
    EXPECT_EQ(lines(one), 1u);
    EXPECT_GE(lines(wrapped), 2u);
    for (auto& q : wrapped) EXPECT_LE(q.x1, 80 + 2);
    // At size 20 a full-width character takes about 20, so two fit in 50 and eight need about four
    // lines.
    auto cjk = f.layout("钥匙钥匙钥匙钥匙", 20, 50, 100, 0);
    EXPECT_GE(lines(cjk), 3u) << "Chinese breaks between any two characters";
    // Upper alignment starts at the top of the box, lower at the bottom.
    EXPECT_GT(top(f.layout("A", 20, 100, 100, 0)), 80);
    EXPECT_LT(top(f.layout("A", 20, 100, 100, 6)), 30);
    auto centred = f.layout("A", 20, 100, 100, 4);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_NEAR((centred[0].x0 + centred[0].x1) / 2, 50, 4);
    EXPECT_NEAR((centred[0].y0 + centred[0].y1) / 2, 50, 8);
}
