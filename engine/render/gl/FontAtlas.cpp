/*
 * Rasterises glyphs with FreeType on demand, packs them into a square atlas and lays out text as
 * quads that refer to it. layout() decodes the text, breaks it into lines and asks glyph() for
 * each character; a glyph not seen before is queued as coverage, which takeChanges() hands over
 * for upload. When the atlas is full, clear() empties it and raises generation_, which tells
 * layout() that coordinates it has already used are stale.
 */
#include "engine/render/gl/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace engine::gl {

// Each byte that starts no valid sequence becomes U+FFFD and decoding resumes at the next byte, so
// a sequence cut off after two of its three bytes gives two replacements. As an example, C3 A9
// keeps 3 from the lead byte and 0x29 from the second: 3 * 64 + 41 = 233, é.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        char32_t cp = ok ? char32_t(extra == 0 ? c : c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

struct FontAtlas::Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    // The face goes first: closing the library also destroys the faces opened from it.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    void setSize(int px) {
        if (px != size) {
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
            size = px;
        }
    }
};

// Defaulted below Face's definition, so that Face is a complete type where face_ may have to
// destroy one.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::isOpen() const { return face_ && face_->face; }


bool FontAtlas::open(const std::string& path, std::string* error) {
    const std::string& file = path;
    if (file.empty()) {
        if (error) *error = "no font file named";
        return false;
    }
    // Built aside and moved in only on success, so a failed open leaves the current font and its
    // glyphs in place.
    auto f = std::make_unique<Face>();
    if (FT_Init_FreeType(&f->lib) != 0) {
        if (error) *error = "FreeType did not start";
        return false;
    }
    if (FT_New_Face(f->lib, file.c_str(), 0, &f->face) != 0) {
        f->face = nullptr;
        if (error) *error = "FreeType cannot read " + file;
        return false;
    }
    face_ = std::move(f);
    file_ = file;
    clear();
    return true;
}

// Glyph references and quads obtained earlier must not be used after this, since their places will
// be filled again. Pending coverage is dropped for the same reason. The pen starts at 1 to leave a
// margin of one pixel.
void FontAtlas::clear() {
    pending_.clear();
    cleared_ = true;
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    ++generation_;
}

// Everything pending was packed after the latest clear, so a receiver has to apply the clear first
// and then the glyphs.
FontAtlas::Changes FontAtlas::takeChanges() {
    Changes c{cleared_, std::move(pending_)};
    pending_.clear();
    cleared_ = false;
    return c;
}

const Glyph& FontAtlas::glyph(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    // The size sits above the low 32 bits that hold the character. It is clamped beforehand, so
    // sizes 300 and 256 share one entry.
    std::uint64_t key = (std::uint64_t(pixelSize) << 32) | c;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (isOpen()) {
        face_->setSize(pixelSize);
        FT_UInt index = FT_Get_Char_Index(face_->face, c);
        // Index 0 is the font's own missing-character glyph: it is still drawn, but inFont tells
        // the caller.
        g.inFont = index != 0;
        if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot slot = face_->face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.width = int(bm.width);
            g.height = int(bm.rows);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            // FreeType counts advances in 1/64 pixel: 640 is 10 pixels.
            g.advance = float(slot->advance.x) / 64.0f;
            if (g.width > 0 && g.height > 0 && g.width < kSide - 2 && g.height < kSide - 2) {
                // Glyphs fill rows from left to right, and a new row starts below the tallest
                // glyph of the last one plus a pixel: after heights of 10 and 14 it begins 15
                // lower.
                if (penX_ + g.width + 1 > kSide) {
                    penX_ = 1;
                    penY_ += rowHeight_ + 1;
                    rowHeight_ = 0;
                }
                if (penY_ + g.height + 1 > kSide) {
                    // The retry goes no deeper than one call, because the size check above admits
                    // only glyphs that fit an empty atlas.
                    clear();
                    return glyph(c, pixelSize);
                }
                GlyphCoverage& out = pending_.emplace_back();
                out.x = penX_;
                out.y = penY_;
                out.width = g.width;
                out.height = g.height;
                out.coverage.resize(size_t(g.width) * size_t(g.height));
                // Copied row by row because pitch, the step between bitmap rows, may be larger
                // than the width.
                for (int y = 0; y < g.height; ++y)
                    std::copy_n(bm.buffer + std::ptrdiff_t(y) * bm.pitch, g.width,
                                out.coverage.begin() + std::ptrdiff_t(y) * g.width);
                g.u0 = float(penX_) / kSide;
                g.v0 = float(penY_) / kSide;
                g.u1 = float(penX_ + g.width) / kSide;
                g.v1 = float(penY_ + g.height) / kSide;
                penX_ += g.width + 1;
                rowHeight_ = std::max(rowHeight_, g.height);
            }
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

// The metrics belong to the face's current size, so the size is set before they are read. Without
// a font the pixel size stands in.
float FontAtlas::lineHeight(int pixelSize) {
    if (!isOpen()) return float(pixelSize);
    face_->setSize(std::clamp(pixelSize, 4, 256));
    return float(face_->face->size->metrics.height) / 64.0f;
}

float FontAtlas::ascender(int pixelSize) {
    if (!isOpen()) return float(pixelSize);
    face_->setSize(std::clamp(pixelSize, 4, 256));
    return float(face_->face->size->metrics.ascender) / 64.0f;
}

namespace {
bool breaksAnywhere(char32_t c) { return c >= 0x2E80; }  // CJK and beyond: no spaces between words
}

std::vector<TextQuad> FontAtlas::layout(std::string_view utf8, int pixelSize, float boxWidth, float boxHeight,
                                        int alignment) {
    std::u32string text = decodeUtf8(utf8);
    pixelSize = std::clamp(pixelSize, 4, 256);
    // Taken before the first glyph() call, so that any clear during this layout shows at the end.
    std::uint64_t gen = generation_;
    struct Line { size_t begin, end; float width; };
    std::vector<Line> lines;
    auto advanceOf = [&](char32_t c) { return glyph(c, pixelSize).advance; };

    size_t lineStart = 0;
    float width = 0;
    size_t lastBreak = std::u32string::npos;  // index where the line may end (exclusive)
    float widthAtBreak = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastBreak = std::u32string::npos;
            continue;
        }
        if (c == ' ' ) { lastBreak = i; widthAtBreak = width; }
        else if (breaksAnywhere(c) && i > lineStart) { lastBreak = i; widthAtBreak = width; }
        float a = advanceOf(c);
        // Requiring i > lineStart leaves at least one character on a line, even in a box narrower
        // than a glyph. A box width of 0 or less turns wrapping off.
        if (width + a > boxWidth && i > lineStart && boxWidth > 0) {
            if (lastBreak != std::u32string::npos && lastBreak > lineStart) {
                lines.push_back({lineStart, lastBreak, widthAtBreak});
                lineStart = text[lastBreak] == ' ' ? lastBreak + 1 : lastBreak;
            } else {
                lines.push_back({lineStart, i, width});
                lineStart = i;
            }
            width = 0;
            // Characters after the break move down and are measured again. With 10-pixel
            // characters and a box of 80, "hello world" overflows at the r: "hello" ends at width
            // 50 and "wo" carries over 20.
            for (size_t k = lineStart; k < i; ++k) width += advanceOf(text[k]);
            lastBreak = std::u32string::npos;
            if (c == ' ' && lineStart == i) { lineStart = i + 1; continue; }
        }
        width += a;
    }
    lines.push_back({lineStart, text.size(), width});

    float lh = lineHeight(pixelSize), asc = ascender(pixelSize);
    float total = lh * float(lines.size());
    // Alignment counts row by row from the top left: 4 is the centre, 7 bottom centre. In a box
    // 100 high, 40 of text centred starts at (100 + 40) / 2 = 70.
    int row = alignment / 3, col = alignment % 3;
    float top = row == 0 ? boxHeight : row == 1 ? (boxHeight + total) / 2 : total;
    std::vector<TextQuad> quads;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float x = col == 0 ? 0 : col == 1 ? (boxWidth - l.width) / 2 : boxWidth - l.width;
        float baseline = top - asc - lh * float(n);
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = glyph(text[i], pixelSize);
            // Only the drawn position is rounded to whole pixels; x keeps its fraction, so
            // rounding errors do not add up along the line. v1 comes before v0 because atlas rows
            // run down while y runs up.
            if (g.width > 0 && g.height > 0)
                quads.push_back({std::round(x) + float(g.left), std::round(baseline) + float(g.top - g.height),
                                 std::round(x) + float(g.left + g.width), std::round(baseline) + float(g.top),
                                 g.u0, g.v1, g.u1, g.v0});
            x += g.advance;
        }
    }
    // A text that filled the atlas mid-way refers to cleared glyphs: lay it out again once.
    if (generation_ != gen && !relayout_) {
        // The flag stops a text whose glyphs cannot all fit in the atlas from laying itself out
        // without end.
        relayout_ = true;
        quads = layout(utf8, pixelSize, boxWidth, boxHeight, alignment);
        relayout_ = false;
    }
    return quads;
}

}  // namespace engine::gl
