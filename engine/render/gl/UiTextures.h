#pragma once
// The interface's pictures on the GPU, one texture per Texture object an Image or RawImage
// shows (sprites of one sheet share theirs). Pictures made at run time (downloads, captured
// backdrops) come and go, so a texture no one but this cache holds is deleted after the frame.
#include <unordered_map>
#include <utility>

#include "engine/render/gl/GlApi.h"
#include "engine/ui/Resources.h"

namespace engine::gl {

class UiTextures {
public:
    explicit UiTextures(Api& gl) : gl_(gl) {}
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    // `fallback` (the plain white texture) for no picture or an empty one.
    GLuint of(const TexturePtr& texture, GLuint fallback);
    // Deletes the textures of pictures nothing else holds any more.
    void dropUnused();
    // Deletes every texture; the context must be current.
    void release();

private:
    Api& gl_;
    std::unordered_map<const Texture*, std::pair<TexturePtr, GLuint>> textures_;
};

}  // namespace engine::gl
