// Pictures on the GPU keep no CPU copy where their file can give them again, and a renderer
// made afresh (what a phone does when its GL context is lost with the surface) still draws
// every one of them: read again from content, or, for a picture made in code, from the copy it
// kept.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Resources.h"

using namespace engine;

namespace {

// Left half a textured wall seen head-on in full light; right half an interface sprite over a
// picture made in code (solid red), with a text on top.
const char* kPictures = R"([
  {"name": "Look", "components": [{"type": "RenderSettings", "fullBright": true}]},
  {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Wall", "transform": {"position": [-0.6, 0, 1.5], "scale": [1.2, 2, 0.1]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"texture": "textures/floor.png"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Made", "components": [{"type": "RectTransform", "anchoredPosition": [50, 20], "sizeDelta": [50, 30]},
      {"type": "RawImage"}]},
    {"name": "Logo", "components": [{"type": "RectTransform", "anchoredPosition": [50, -20], "sizeDelta": [50, 30]},
      {"type": "Image", "sprite": "ui/logo.png"}]},
    {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [50, 0], "sizeDelta": [60, 20]},
      {"type": "Text", "text": "Play", "fontSize": 16, "alignment": 4, "color": [1, 1, 1, 1]}]}]}])";

std::shared_ptr<Texture> solidRed() {
    auto t = std::make_shared<Texture>();
    t->name = "made";
    t->width = t->height = 4;
    for (int i = 0; i < 16; ++i) t->pixels.insert(t->pixels.end(), {255, 0, 0, 255});
    return t;
}

int differingPixels(const Frame& a, const Frame& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.px.size() && i + 3 < b.px.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.px[i + c]) - int(b.px[i + c])) > 2) {
                ++n;
                break;
            }
    return n;
}

}  // namespace

TEST(PicturesAfterUpload, OnlyWhatContentCanGiveAgainIsFreedAndANewRendererDrawsTheSameFrame) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(kPictures);
    auto made = solidRed();
    w.e->findPath("Canvas/Made")->getComponent<RawImage>()->texture = made;
    TexturePtr wall = Resources::with(*w.e, [](Resources& r) { return r.loadTexture("textures/floor.png"); });
    SpritePtr logo = w.e->findPath("Canvas/Logo")->getComponent<Image>()->sprite;
    ASSERT_TRUE(wall && logo && logo->texture);
    ASSERT_FALSE(wall->pixels.empty());

    LogCapture log(w.e->log());
    Frame first = draw(w, false);
    EXPECT_TRUE(wall->pixels.empty()) << "the wall's picture is on the GPU";
    EXPECT_TRUE(logo->texture->pixels.empty()) << "so is the sprite's";
    EXPECT_EQ(made->pixels.size(), 64u) << "only the CPU could give the made picture again";
    EXPECT_EQ(wall->width, 256) << "a freed picture keeps its size";

    // draw() makes a new renderer each time, as the phone does for a new context.
    Frame again = draw(w, false);
    EXPECT_FALSE(log.contains("renderer:")) << log.texts().front();
    auto red = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; };
    auto lit = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    EXPECT_GT(first.countWhere(red), 400) << "the made picture";
    EXPECT_GT(first.countWhere(lit), 10) << "the label's letters";
    EXPECT_GT(first.brightness(0.05, 0.3, 0.4, 0.7), 20) << "the wall";
    EXPECT_EQ(differingPixels(first, again), 0);
    EXPECT_TRUE(wall->pixels.empty()) << "the copy read for the new context went after its upload";
}

TEST(PicturesAfterUpload, APictureWhoseFileIsGoneByThenIsDrawnInItsColourWithAClearError) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("grimby-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets/textures");
    fs::copy_file(fs::path(contentDir()) / "assets/textures/floor.png", dir / "assets/textures/t.png");
    const char* before = std::getenv("GRIMBY_CONTENT");
    const std::string kept = before ? before : "";
    ::setenv("GRIMBY_CONTENT", dir.c_str(), 1);
    RenderWorld w;
    if (before) ::setenv("GRIMBY_CONTENT", kept.c_str(), 1);
    else ::unsetenv("GRIMBY_CONTENT");
    w.load(R"([{"name": "Look", "components": [{"type": "RenderSettings", "fullBright": true}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Wall", "transform": {"position": [0, 0, 1], "scale": [4, 4, 0.1]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"texture": "textures/t.png", "color": [0, 0, 1, 1]}}]}])");
    draw(w, false);
    fs::remove(dir / "assets/textures/t.png");
    LogCapture log(w.e->log());
    Frame f = draw(w, false);
    fs::remove_all(dir);
    EXPECT_TRUE(log.contains("texture not found")) << "names the file";
    EXPECT_TRUE(log.contains("renderer: texture textures/t.png did not load; the surface is drawn in its colour"));
    auto blue = [](const std::uint8_t* p) { return p[2] > 200 && p[0] < 40 && p[1] < 40; };
    EXPECT_GT(f.countWhere(blue), f.w * f.h / 2);
}
