// Memory of a drawn frame: drawing and swapping the same world frame after frame on a window
// whose swap presents nothing (SDL's offscreen driver, as in screenshots and CI) must not pile
// up anything — GL objects or the driver's queued draw state.
#include "RenderFixture.h"

#include <malloc.h>

#include "engine/render/RenderComponents.h"

using namespace engine;

namespace {

// A hall of many textured boxes under a spot light: enough draws a frame that anything kept
// per draw shows within a few frames.
std::string hall(int boxes) {
    std::string s = R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.02, 0.02, 0.02],
        "fogColor": [0, 0, 0], "fogStart": 4, "fogEnd": 30}]},
      {"name": "Camera", "transform": {"position": [0, 1, -2]}, "components": [{"type": "Camera", "fieldOfView": 70}],
       "children": [{"name": "Flashlight", "components": [{"type": "Light", "kind": "spot", "intensity": 3,
                     "range": 30, "spotAngle": 60, "innerSpotAngle": 40}]}]})";
    const char* textures[] = {"textures/wall.png", "textures/floor.png", "textures/ceiling.png"};
    for (int i = 0; i < boxes; ++i) {
        float x = float(i % 20) - 10, z = float(i / 20) * 1.5f;
        s += R"(,{"name": "Box)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(x) + ", 0.5, " +
             std::to_string(z) + R"(], "scale": [0.8, 0.8, 0.8]}, "components": [{"type": "MeshRenderer", "mesh": "box",
             "material": {"texture": ")" + textures[i % 3] + R"(", "tileSize": 1}}]})";
    }
    return s + "]";
}

std::size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}  // namespace

class FrameMemory : public ::testing::TestWithParam<bool> {};

TEST_P(FrameMemory, DrawingTheSameWorldAgainHoldsNoMoreMemory) {
    // A window of its own, big enough that rasterising a frame takes longer than queuing it.
    platform::Window window;
    platform::WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.es = GetParam();
    o.hidden = true;
    o.vsync = false;
    std::string why;
    if (!window.open(o, &why)) GTEST_SKIP() << "no GL context can be made: " << why;
    RenderWorld w;
    w.load(hall(400));
    const int width = window.width(), height = window.height();
    gl::Renderer r(*w.e);
    ASSERT_TRUE(r.init(&platform::Window::procAddress, window.isEs(), &why)) << why;

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            w.e->runFrame(1.0 / 60);
            r.drawFrame(width, height);
            window.swap();
        }
    };
    frames(20);  // textures uploaded, shader variants made
    ASSERT_GT(r.stats().meshes, 300) << "the hall is drawn";
    std::size_t before = heapInUse();
    frames(200);
    std::size_t after = heapInUse();
    // Unbounded, the driver's queue grew by about 60 MB here; bounded, it stays within a frame
    // or two of what was there after the warm-up.
    const std::size_t allowance = 16u << 20;
    EXPECT_LT(after, before + allowance) << "heap grew by " << (after - before) / 1024 << " KiB over 200 frames";
}

INSTANTIATE_TEST_SUITE_P(Contexts, FrameMemory, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Core33"; });
