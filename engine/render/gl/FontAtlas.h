#pragma once
// Glyphs rasterised by FreeType into one coverage atlas, shared by every text on screen.
// The face is the game's own font file (content/fonts, a subset of Noto Sans CJK SC holding
// every character the game shows, Latin included), the same on every platform: nothing is
// looked up on the machine at run time. A glyph is rasterised once per pixel size; when
// the atlas fills up it is cleared and refilled with what the next frames ask for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct Glyph {
    int width = 0, height = 0;   // pixels
    int left = 0, top = 0;       // bearing from the pen position, pixels (top: up from baseline)
    float advance = 0;           // pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas rectangle, v0 at the glyph's top
    bool inFont = false;         // false: the font has no glyph for the character
};

struct TextQuad {
    float x0, y0, x1, y1;        // pixels, y up, relative to the text rectangle's lower-left corner
    float u0, v0, u1, v1;
};

class FontAtlas {
public:
    static constexpr int kSide = 1024;  // atlas pixels

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The game's font, relative to the content folder.
    static constexpr const char* kGameFont = "fonts/NotoSansCJKsc-Grimby.otf";

    // Opens a font file (the first face of a collection). False with the reason.
    bool open(const std::string& path, std::string* error);
    bool isOpen() const;
    const std::string& fontFile() const { return file_; }

    const Glyph& glyph(char32_t c, int pixelSize);
    float lineHeight(int pixelSize);
    float ascender(int pixelSize);

    // What the texture lacks since the last take: whether the atlas was cleared (the whole
    // texture is then stale and must be zeroed first), and the glyphs added since. The atlas
    // keeps no picture of its own, so each glyph's coverage lives here only until taken.
    struct GlyphCoverage {
        int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, y down
        std::vector<std::uint8_t> coverage;       // width × height bytes, rows top to bottom
    };
    struct Changes {
        bool cleared = false;
        std::vector<GlyphCoverage> glyphs;
    };
    bool changed() const { return cleared_ || !pending_.empty(); }
    Changes takeChanges();
    // Bumped when the atlas was cleared: quads made before refer to glyphs that are gone.
    std::uint64_t generation() const { return generation_; }

    // Lays out UTF-8 text in a box of the given size: lines break at '\n', and before a word
    // (or, between Chinese characters, any character) that would pass the right edge.
    // alignment: 0..8 as upper/middle/lower × left/centre/right.
    std::vector<TextQuad> layout(std::string_view utf8, int pixelSize, float boxWidth, float boxHeight, int alignment);

private:
    struct Face;
    void clear();
    std::unique_ptr<Face> face_;
    std::string file_;
    std::vector<GlyphCoverage> pending_;
    bool cleared_ = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool relayout_ = false;
    std::uint64_t generation_ = 1;
};

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace engine::gl
