#pragma once
// Puts an RGBA8 picture (rows top to bottom) into a new GL texture. Repeating pictures (the
// scene's surfaces, tiled) get a full mipmap chain; interface pictures are drawn near their
// own size and get none.
#include <cstdint>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// The new texture's name, bound to GL_TEXTURE_2D on return.
GLuint uploadTexture(Api& gl, int width, int height, const std::uint8_t* rgba, bool repeat);

}  // namespace engine::gl
