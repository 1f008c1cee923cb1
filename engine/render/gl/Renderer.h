#pragma once
// Draws an engine's frame into the current GL context: the scene lit by its lights (the
// flashlight's spot cone above all) with a faint ambient and distance fog, then the
// post effects of active volumes, the interface canvases, and the host overlays on top.
// The context is made by the platform; the renderer only needs its loader, so the desktop
// (3.3 core or ES 3.0) and the phone (ES 3.0) share it. No GL type leaves this folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/HostOverlayView.h"

namespace engine {
class Engine;
}

namespace engine::gl {

struct RenderStats {
    int meshes = 0;       // renderers drawn this frame (merged static ones counted one by one)
    int drawCalls = 0;    // of the scene
    int triangles = 0;    // of the scene
    int lights = 0;
    int uiElements = 0;
    int textQuads = 0;
};

class Renderer {
public:
    static constexpr int kMaxLights = 8;
    using Loader = void* (*)(const char* name);

    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads the GL functions, compiles the shaders (ES 3.0 or 3.3 core by `es`) and opens the
    // font. False with the reason; the renderer then draws nothing.
    bool init(Loader loader, bool es, std::string* error);
    bool ready() const;
    bool isEs() const;
    // "OpenGL ES 3.2 Mesa ..." or the like.
    std::string glVersion() const;

    // One frame at that size in pixels. The overlays are drawn last when given.
    void drawFrame(int width, int height, const std::vector<OverlayDraw>* overlays = nullptr);
    const RenderStats& stats() const { return stats_; }
    // Waits until everything drawn so far is in the framebuffer.
    void finish();

    // The framebuffer as RGBA8, rows top to bottom (as a PNG wants them).
    std::vector<std::uint8_t> readPixels(int width, int height);
    // The framebuffer written as a PNG (as writePng would write readPixels' rows), read a band
    // of `bandRows` rows at a time. False (with nothing left behind) on failure.
    bool writeScreenshot(const std::string& path, int width, int height, int bandRows = 32);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

// Writes RGBA8 rows (top to bottom) as a PNG; false (with nothing left behind) on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::gl
