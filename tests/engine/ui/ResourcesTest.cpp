#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class ResourceFiles : public ::testing::Test {
protected:
    UiWorld w;
    Resources* res = nullptr;
    void SetUp() override {
        w.start();
        res = &w.e->system<Resources>();
    }
    std::vector<std::string> names(const std::vector<SpritePtr>& v) {
        std::vector<std::string> out;
        for (auto& s : v) out.push_back(s ? s->name : "<null>");
        return out;
    }
};

}  // namespace

TEST_F(ResourceFiles, AFoldersSpritesComeInBytewiseFileNameOrder) {
    LogCapture log(w.e->log());
    auto sprites = res->loadAllSprites("ui/sprites");
    // Upper case sorts before lower case; "." before "_"; the text file and the subfolder are
    // not sprites; the broken PNG is reported and left out.
    EXPECT_EQ(names(sprites), (std::vector<std::string>{"B", "a", "a_2", "b"}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("ui/sprites/c_broken.png"), std::string::npos) << log.lines()[0].text;

    // Sizes and pixels come from the files; the sprite covers the picture, pivot centred.
    const Sprite& b = *sprites[3];
    ASSERT_TRUE(b.texture);
    EXPECT_EQ(b.texture->width, 4);
    EXPECT_EQ(b.texture->height, 5);
    EXPECT_EQ(b.rect, (Rect{0, 0, 4, 5}));
    EXPECT_EQ(b.pivot, Vec2(0.5f, 0.5f));
    EXPECT_EQ(b.path, "ui/sprites/b.png");
    ASSERT_EQ(b.texture->pixels.size(), 4u * 5u * 4u);
    EXPECT_EQ(b.texture->pixels[2], 255);  // blue
    EXPECT_EQ(sprites[2]->texture->pixels[3], 128);  // alpha kept

    // Cached by path: loading again gives the same objects, and names find them.
    auto again = res->loadAllSprites("ui/sprites/");
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0].get(), sprites[0].get());
    EXPECT_EQ(res->findSprite("a_2").get(), sprites[2].get());
    EXPECT_EQ(res->findSprite("A"), nullptr);
    EXPECT_EQ(res->loadSprite("ui/sprites/a.png").get(), sprites[1].get());
}

TEST_F(ResourceFiles, BadOrMissingFilesAreClearErrorsNamingThePath) {
    struct Case { const char* path; const char* reason; };
    const Case cases[] = {
        {"ui/nothere.png", "not found"},
        {"bad/truncated.png", "corrupt"},
        {"bad/notpng.png", "not a PNG"},
        {"ui", "not found"},                 // a folder is not a picture
        {"../test-assets/assets/ui/button.png", "refused"},
        {"/etc/passwd", "refused"},
        {"", "refused"},
    };
    for (const Case& c : cases) {
        LogCapture log(w.e->log());
        EXPECT_EQ(res->loadSprite(c.path), nullptr) << c.path;
        ASSERT_EQ(log.lines().size(), 1u) << c.path;
        const std::string& line = log.lines()[0].text;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
    }
    LogCapture log(w.e->log());
    EXPECT_TRUE(res->loadAllSprites("chinese/Textures").empty());
    EXPECT_TRUE(log.contains("resource folder not found"));
    EXPECT_TRUE(log.contains("chinese/Textures"));
    EXPECT_EQ(res->loadFont("fonts/missing.ttf"), nullptr);
    EXPECT_TRUE(log.contains("fonts/missing.ttf"));
}

// A run that never draws reads each picture's header only; the pixels come on demand, and a
// file that is no picture is refused at load as when decoding.
TEST(ResourceDecoding, ARunThatDrawsNothingReadsPicturesForTheirSizeAlone) {
    UiWorld w;
    EngineConfig cfg;
    cfg.contentDir = testContentDir();
    cfg.decodesPictures = false;
    w.e = std::make_unique<Engine>(w.types, cfg);
    addUiSystems(*w.e);
    Resources& res = w.e->system<Resources>();
    SpritePtr b = res.loadSprite("ui/sprites/b.png");
    ASSERT_TRUE(b && b->texture);
    EXPECT_EQ(b->rect, (Rect{0, 0, 4, 5}));
    EXPECT_TRUE(b->texture->pixels.empty());
    TexturePtr full = res.withPixels(b->texture);
    ASSERT_TRUE(full);
    ASSERT_EQ(full->pixels.size(), 4u * 5u * 4u);
    EXPECT_EQ(full->pixels[2], 255);  // blue, as decoded at load in a drawn run
    LogCapture log(w.e->log());
    EXPECT_EQ(res.loadSprite("bad/notpng.png"), nullptr);
    EXPECT_TRUE(log.contains("not a PNG")) << log.texts().size();
}

TEST(ResourceDecoding, PngDecoderRefusesDamagedAndOversizedData) {
    std::string why;
    EXPECT_EQ(decodePng("", "x", &why), nullptr);
    EXPECT_EQ(decodePng("\x89PNG\r\n\x1a\n", "x", &why), nullptr);
    // A header claiming 100000 × 100000 pixels is refused before any pixel is allocated.
    std::string ihdr("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\0\0\0\0", 33);
    EXPECT_EQ(decodePng(ihdr, "huge", &why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST(ResourceCodecs, ScenesNameResourcesByPath) {
    struct Case { bool systems; };
    for (Case c : {Case{true}, Case{false}}) {
        UiWorld w;
        w.start(c.systems);
        LogCapture log(w.e->log());
        w.load(R"([{"name": "A", "components": [{"type": "Image", "sprite": "ui/button.png"},
                                                  {"type": "RawImage", "texture": "ui/sprites/b.png"}]},
                   {"name": "B", "components": [{"type": "Image", "sprite": "ui/missing.png"},
                                                  {"type": "Text", "text": "PAUSE", "font": null, "alignment": 4}]},
                   {"name": "C", "components": [{"type": "Image", "sprite": null}]}])");
        auto* a = w.e->findPath("A")->getComponent<Image>();
        ASSERT_TRUE(a->sprite) << "systems " << c.systems;
        EXPECT_EQ(a->sprite->texture->width, 8);
        EXPECT_EQ(w.e->findPath("A")->getComponent<RawImage>()->texture->height, 5);
        // A missing picture is a content error: logged, the field stays empty, the scene loads.
        EXPECT_EQ(w.e->findPath("B")->getComponent<Image>()->sprite, nullptr);
        EXPECT_TRUE(log.contains("ui/missing.png"));
        EXPECT_EQ(w.e->findPath("B")->getComponent<Text>()->alignment, TextAlignment::MiddleCenter);
        EXPECT_EQ(w.e->findPath("C")->getComponent<Image>()->sprite, nullptr);
        const FieldInfo* f = a->type().field("sprite");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->text(a), "\"ui/button.png\"");
    }
    // A value that is not a path is a scene error, not a silent null.
    UiWorld w;
    w.start();
    EXPECT_THROW(w.load(R"([{"name": "A", "components": [{"type": "Image", "sprite": 3}]}])"), SceneError);
}
