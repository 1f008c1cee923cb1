#pragma once
// The game's font on the GPU: the glyph atlas and the single-channel texture it is drawn
// from, brought up to date before texts that need new glyphs are drawn. A renderer made for a
// new context opens the font again and rasterises the glyphs the next frames ask for.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

class FontTexture {
public:
    explicit FontTexture(Api& gl) : gl_(gl) {}
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;

    // Makes the texture and opens the font file. False with the reason; the texture is made
    // either way, and texts are then not drawn.
    bool open(const std::string& fontFile, std::string* error);
    bool ready() const { return open_; }

    // Quads of a text; may add glyphs, which makes the texture stale.
    std::vector<TextQuad> layout(std::string_view utf8, int pixelSize, float boxWidth, float boxHeight, int alignment) {
        return atlas_.layout(utf8, pixelSize, boxWidth, boxHeight, alignment);
    }
    // True when glyphs were added (or the atlas cleared) since the last upload: draws already
    // queued with the texture must go out before upload() changes it.
    bool stale() const { return atlas_.changed(); }
    // Changes when the atlas is cleared: quads laid out before then refer to glyphs gone.
    std::uint64_t generation() const { return atlas_.generation(); }
    // Puts the new glyphs into the texture, region by region: no copy of the whole atlas is
    // kept on the CPU.
    void upload();
    GLuint texture() const { return texture_; }

    // Deletes the texture; the context must be current.
    void release();

private:
    Api& gl_;
    FontAtlas atlas_;
    GLuint texture_ = 0;
    bool open_ = false;
};

}  // namespace engine::gl
