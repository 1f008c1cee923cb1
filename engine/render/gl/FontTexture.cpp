#include "engine/render/gl/FontTexture.h"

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
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSide, FontAtlas::kSide, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas_.coverage().data());
    uploaded_ = atlas_.version();
}

void FontTexture::release() {
    if (texture_) gl_.DeleteTextures(1, &texture_);
    texture_ = 0;
}

}  // namespace engine::gl
