#pragma once
// The scene's textures on the GPU: content pictures by resource path, and pictures embedded
// in model files by their model's path and index. Each is uploaded the first time something
// asks for it and kept until the renderer goes. A path that does not load is logged once and
// gives 0 (the surface is then drawn in its colour).
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/net/DecodedImage.h"
#include "engine/render/gl/GlApi.h"
#include "engine/ui/Resources.h"

namespace engine {
class Engine;
}

namespace engine::gl {

class SceneTextures {
public:
    SceneTextures(Engine& engine, Api& gl) : engine_(engine), gl_(gl) {}
    SceneTextures(const SceneTextures&) = delete;
    SceneTextures& operator=(const SceneTextures&) = delete;

    // 0 for an empty path or one that did not load.
    GLuint forPath(const std::string& path);
    // `key` names the picture uniquely ("models/x.glb#0"); 0 for an empty picture.
    GLuint embedded(const std::string& key, const DecodedImage& image);

    // Deletes every texture; the context must be current.
    void release();

private:
    Engine& engine_;
    Api& gl_;
    std::unordered_map<std::string, std::pair<TexturePtr, GLuint>> textures_;
    std::unordered_set<std::string> missing_;  // logged once each
};

}  // namespace engine::gl
