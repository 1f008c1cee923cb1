// The brightness option: kept in the key-value store, clamped, applied to the scene's lighting
// when the level is made and whenever it is set.
#include "ProgressFixture.h"

#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTypes.h"
#include "game/progress/BrightnessSetting.h"

namespace {

// The base constructor runs first, so the render types are added after the engine is built and
// before a test body adds a component.
class Brightness : public gametest::ProgressTest {
protected:
    Brightness() { engine::registerRenderTypes(types); }

    // The level's lighting object, made now; its creation step runs with the next frame.
    engine::RenderSettings& makeLook() {
        // The frame is run before returning so that callers can read the applied brightness at
        // once, without stepping the engine themselves.
        auto& o = e->createObject("RenderSettings");
        auto& settings = o.addComponent<engine::RenderSettings>();
        o.addComponent<game::BrightnessSetting>();
        frame();
        return settings;
    }
};

TEST_F(Brightness, StartsAtTheStoredValueAndKeepsWhatThePlayerSets) {
    const struct {
        // Stored values are hundredths, so 130 is applied as 1.3. A stored 10 is raised to 50 and
        // gives 0.5, 9999 is lowered to 200 and gives 2.0, and no entry at all gives 1.0.
        std::optional<int> stored;
        float applied;
    } cases[] = {{std::nullopt, 1.0f}, {130, 1.3f}, {10, 0.5f}, {9999, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // The row without a value has to come first, because nothing removes the key once a later
        // row has stored one.
        if (c.stored) e->store().set(game::BrightnessSetting::kStoreKey, *c.stored);
        engine::RenderSettings& look = makeLook();
        EXPECT_FLOAT_EQ(look.brightness, c.applied);
        // The next round makes an object with the same name and looks it up by that name, so the
        // old one has to be gone first.
        e->destroy(*e->find("RenderSettings"));
        frame();
    }

    engine::RenderSettings& look = makeLook();
    auto* setting = e->find("RenderSettings")->getComponent<game::BrightnessSetting>();
    setting->SetBrightness(160);
    EXPECT_FLOAT_EQ(look.brightness, 1.6f);
    EXPECT_EQ(e->store().get(game::BrightnessSetting::kStoreKey), 160);
    // The store receives the clamped 50, not the raw -5, so the stored and the applied value
    // agree.
    setting->SetBrightness(-5);
    EXPECT_FLOAT_EQ(look.brightness, 0.5f);
    EXPECT_EQ(e->store().get(game::BrightnessSetting::kStoreKey), 50);
}

TEST_F(Brightness, SurvivesARestartOfTheApp) {
    makeLook();
    e->find("RenderSettings")->getComponent<game::BrightnessSetting>()->SetBrightness(75);
    log.reset();
    e.reset();
    engine::EngineConfig config;
    config.dataDir = dir.path();
    config.contentDir = engine::joinPath(dir.path(), "content");
    // The second engine opens the same data folder. 75 is inside the range and differs from the
    // default, so 0.75 can only come from the stored value.
    e = std::make_unique<engine::Engine>(types, config);
    log = std::make_unique<engine::LogCapture>(e->log());
    EXPECT_FLOAT_EQ(makeLook().brightness, 0.75f);
}

}  // namespace
