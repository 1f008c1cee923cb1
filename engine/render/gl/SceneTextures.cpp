/*
 * Turns picture paths and embedded keys into GL texture names through one shared cache, where a
 * failure is kept as 0.
 */
#include "engine/render/gl/SceneTextures.h"

#include "engine/core/Engine.h"
#include "engine/render/gl/TextureUpload.h"

namespace engine::gl {

GLuint SceneTextures::forPath(const std::string& path) {
    if (path.empty()) return 0;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.second;
    TexturePtr t = Resources::with(engine_, [&](Resources& r) { return r.loadTexture(path); });
    GLuint id = t ? uploadPicture(engine_, gl_, t, true) : 0;
    // release() leaves missing_ filled, so a path failing again after it is not logged twice.
    if (!id && missing_.insert(path).second)
        engine_.log().error("renderer: texture " + path + " did not load; the surface is drawn in its colour");
    // Stored even when id is 0, so later calls return at the lookup without another load.
    textures_[path] = {t, id};
    return id;
}

GLuint SceneTextures::embedded(const std::string& key, const DecodedImage& image) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.second;
    GLuint id = image.width > 0 && image.height > 0 ? uploadTexture(gl_, image.width, image.height, image.rgba.data(), true) : 0;
    textures_[key] = {nullptr, id};
    return id;
}

void SceneTextures::release() {
    // Failed entries hold 0, which glDeleteTextures silently ignores.
    for (auto& [k, t] : textures_) gl_.DeleteTextures(1, &t.second);
    textures_.clear();
}

}  // namespace engine::gl
