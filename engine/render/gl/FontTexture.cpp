#include "engine/render/gl/FontTexture.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

bool FontTexture::open(const std::string& fontFile, std::string* error) {
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    open_ = atlas_.open(fontFile, error);
    return open_;
}

void FontTexture::upload() {
    FontAtlas::Changes changes = atlas_.takeChanges();
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (changes.cleared) {
        // The gaps between glyphs must read as no coverage (linear filtering samples them), so
        // the texture starts zeroed, a band at a time rather than from a whole-atlas buffer.
        constexpr int kBand = 64;
        const std::vector<std::uint8_t> zeros(size_t(FontAtlas::kSide) * kBand, 0);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSide, FontAtlas::kSide, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        for (int y = 0; y < FontAtlas::kSide; y += kBand)
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, FontAtlas::kSide, kBand, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    }
    for (const FontAtlas::GlyphCoverage& g : changes.glyphs)
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, g.coverage.data());
}

void FontTexture::release() {
    if (texture_) gl_.DeleteTextures(1, &texture_);
    texture_ = 0;
}

}  // namespace engine::gl
