/*
 * Uploads a picture the first time it is asked for and afterwards hands out the same GL texture.
 * The map is keyed by the Texture's address and also holds a TexturePtr, so that address cannot
 * pass to another Texture while its entry lives.
 */
#include "engine/render/gl/UiTextures.h"

#include "engine/render/gl/TextureUpload.h"

namespace engine::gl {

GLuint UiTextures::of(const TexturePtr& t, GLuint fallback) {
    if (!t || t->width <= 0 || t->height <= 0) return fallback;
    // An upload that gave 0 stays in the map as 0, so it is not tried again while the entry lives.
    if (auto it = textures_.find(t.get()); it != textures_.end()) return it->second.second ? it->second.second : fallback;
    GLuint id = uploadPicture(engine_, gl_, t, false);
    textures_[t.get()] = {t, id};
    return id ? id : fallback;
}

void UiTextures::dropUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference.
        if (it->second.first.use_count() == 1) {
            gl_.DeleteTextures(1, &it->second.second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiTextures::release() {
    for (auto& [k, t] : textures_) gl_.DeleteTextures(1, &t.second);
    textures_.clear();
}

}  // namespace engine::gl
