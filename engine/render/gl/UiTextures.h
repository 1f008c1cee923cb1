#pragma once
// The interface's pictures on the GPU, one texture per Texture object an Image or RawImage
// shows (sprites of one sheet share theirs). Pictures made at run time (downloads, captured
// backdrops) come and go, so a texture no one but this cache holds is deleted after the frame.
#include <unordered_map>
#include <utility>

#include "engine/render/gl/GlApi.h"
#include "engine/ui/Resources.h"

namespace engine {
class Engine;
}

namespace engine::gl {

class UiTextures {
public:
    UiTextures(Engine& engine, Api& gl) : engine_(engine), gl_(gl) {}
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    // `fallback` (the plain white texture) for no picture, an empty one, or one whose pixels
    // cannot be had any more.
    GLuint of(const TexturePtr& texture, GLuint fallback);
    // Deletes the textures of pictures nothing else holds any more.
    void dropUnused();
    // Deletes every texture; the context must be current.
    void release();

private:
    Engine& engine_;
    Api& gl_;
    std::unordered_map<const Texture*, std::pair<TexturePtr, GLuint>> textures_;
};

}  // namespace engine::gl
