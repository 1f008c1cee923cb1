// The banner's strip: covered while the host shows a banner, free again once it is hidden or
// closed, and never on a channel without ads.
#include "engine/ui/Canvas.h"
#include "sdk/bridge/BridgeFixture.h"

namespace sdktest {
namespace {

class BannerStrip : public BridgeTest {
protected:
    // Added in the constructor, so the UiSystem that covered() reads exists before a test body
    // starts the bridge.
    BannerStrip() { engine::addUiSystems(e); }
    float covered() { return e.system<engine::UiSystem>().coveredBottom; }
};

TEST_F(BannerStrip, IsCoveredExactlyWhileTheHostShowsABanner) {
    sdk::ADManager& ad = startBridge(2);
    EXPECT_FLOAT_EQ(covered(), 100) << "the placeholder's height on screen";
    // The strip is measured from the bottom edge: with a height of 100, y = 99 lies in it and y =
    // 101 above it.
    EXPECT_TRUE(engine::coveredByHost(e, {640, 99}));
    EXPECT_FALSE(engine::coveredByHost(e, {640, 101}));
    ad.hideBanner();
    // No frame runs between the call and the check, so hiding has to free the strip at once.
    EXPECT_EQ(covered(), 0);
    ad.showBanner();
    EXPECT_FLOAT_EQ(covered(), 100);
    e.messages().post({"ADManager", "onBannerClose", ""});
    // A posted host message waits for a frame, unlike the direct calls above.
    e.runFrame(0.1);
    EXPECT_EQ(covered(), 0) << "closed by the player";
    run(15);
    EXPECT_FLOAT_EQ(covered(), 100) << "the periodic request brings it back";
}

TEST_F(BannerStrip, NeverOnAChannelWithoutAds) {
    startBridge(0);
    run(20);
    EXPECT_EQ(covered(), 0);
}

TEST_F(BannerStrip, AScreenCanvasLaysOutAboveItAndScalesToWhatIsLeft) {
    sdk::ADManager& ad = startBridge(2);
    engine::SceneObject& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& scaler = canvas.addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;  // follows the height
    engine::SceneObject& button = e.createObject("Restart", &canvas);
    auto& rect = button.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {200, 60};
    rect.sizeDelta = {160, 60};
    e.runFrame(0.1);
    // The strip leaves 620 of 720, a scale of about 0.861. The button spans 30 to 90 in canvas
    // units, so its lower edge lands near 100 + 25.8 and its upper edge near 100 + 77.5.
    EXPECT_NEAR(rect.worldCorners()[0].y, 100 + 30 * (620.0f / 720), 1e-3f);
    EXPECT_NEAR(rect.worldCorners()[2].y, 100 + 90 * (620.0f / 720), 1e-3f);
    ad.hideBanner();
    // Read without a frame in between, so the corners must follow the strip immediately.
    EXPECT_NEAR(rect.worldCorners()[0].y, 30, 1e-3f) << "the whole screen again";
}

}  // namespace
}  // namespace sdktest
