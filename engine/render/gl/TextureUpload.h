#pragma once
// Puts an RGBA8 picture (rows top to bottom) into a new GL texture. Repeating pictures (the
// scene's surfaces, tiled) get a full mipmap chain; interface pictures are drawn near their
// own size and get none.
#include <cstdint>

#include "engine/render/gl/GlApi.h"
#include "engine/ui/Resources.h"

namespace engine {
class Engine;
}

namespace engine::gl {

// The new texture's name, bound to GL_TEXTURE_2D on return.
GLuint uploadTexture(Api& gl, int width, int height, const std::uint8_t* rgba, bool repeat);

// Uploads a loaded picture and then frees its CPU pixels where its file can give them again
// (a new renderer after a lost context reads the file afresh). 0 when the pixels cannot be
// had (logged by Resources).
GLuint uploadPicture(Engine& engine, Api& gl, const TexturePtr& picture, bool repeat);

}  // namespace engine::gl
