/*
 * Checks what the simulated host's overlays show and which touches they keep, then which interface
 * object lies under a point. HostWorld joins the engine, the host and the view: call() changes the
 * host's state, run() steps the engine and passes its real time to the view, and the draw list
 * then tells what would be on screen. Time moves only through run(), so each test calls, runs and
 * then looks. The last test needs no host and asks topmostUiObjectAt about a loaded scene.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/host/SimulatedHost.h"
#include "engine/render/HostOverlayView.h"
#include "engine/render/UiLayers.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// The host is built on the engine and the view on the host. Members are destroyed in reverse
// order, so each goes before what it was built on; keep the declarations in this order.
struct HostWorld {
    RenderWorld w;
    std::unique_ptr<SimulatedHost> host;
    std::unique_ptr<HostOverlayView> view;
    Vec2 screen{640, 360};
    explicit HostWorld(SimulatedHostSettings s = {}) {
        host = std::make_unique<SimulatedHost>(*w.e, s);
        w.e->setHost(host.get());
        view = std::make_unique<HostOverlayView>(*host);
    }
    void call(const char* method, std::vector<HostValue> args = {}) { host->callStatic("com.host.Ads", method, args); }
    void run(double seconds) {
        // Whole frames at 60 a second: 0.1 s is 6 frames. Adding 0.5 rounds to the nearest frame,
        // where a bare cast could drop one. The view is updated after the engine's frame so that
        // it gets that frame's clock.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            w.e->runFrame(1.0 / 60);
            view->update(w.e->clock().realTime());
        }
    }
    std::string texts() const {
        std::string all;
        // The bar keeps neighbouring texts apart, so a search cannot match across two of them.
        for (auto& d : view->draws(screen))
            if (d.kind == OverlayDraw::Kind::Text) all += d.text + "|";
        return all;
    }
};

}  // namespace

TEST(HostOverlays, InterstitialClosesOnlyAfterAMomentAndHoldsTheTouches) {
    HostWorld h;
    h.call("showInsertIdIndex", {1});
    h.run(0.1);
    EXPECT_TRUE(h.view->interstitialOpen());
    EXPECT_NE(h.texts().find("SIMULATED"), std::string::npos);
    Vec2 close = {HostOverlayView::closeButton(h.screen).x + 5, HostOverlayView::closeButton(h.screen).y + 5};
    EXPECT_TRUE(h.view->pointerDown(close, h.screen)) << "the touch is the overlay's, not the game's";
    EXPECT_TRUE(h.view->interstitialOpen()) << "too early to close";
    // The whole delay is run on top of the 0.1 s already spent, so the button is due by now.
    h.run(HostOverlayView::kCloseDelay);
    EXPECT_TRUE(h.view->pointerDown({10, 10}, h.screen));
    EXPECT_TRUE(h.view->interstitialOpen()) << "only the close button closes it";
    EXPECT_TRUE(h.view->pointerDown(close, h.screen));
    EXPECT_FALSE(h.view->interstitialOpen());
    EXPECT_FALSE(h.view->pointerDown({10, 10}, h.screen)) << "the game has its touches back";
}

TEST(HostOverlays, RewardedVideoCountsDownThenTellsItsOutcome) {
    struct Case { SimulatedHostSettings::VideoEnd end; const char* outcome; };
    for (Case c : {Case{SimulatedHostSettings::VideoEnd::Complete, "reward earned"},
                   Case{SimulatedHostSettings::VideoEnd::Close, "no reward"},
                   Case{SimulatedHostSettings::VideoEnd::Failed, "failed to load"}}) {
        SimulatedHostSettings s;
        s.video = c.end;
        s.videoSeconds = 3;
        HostWorld h(s);
        h.call("showVideo");
        h.run(0.5);
        // A failed video has no countdown to look for, so its outcome is expected within the first
        // 0.5 s. The other two run on to 3.5 s, past the 3 s video.
        if (c.end != SimulatedHostSettings::VideoEnd::Failed) {
            // 2.5 s are left here and the text still says 3.
            EXPECT_NE(h.texts().find("Reward in 3 s"), std::string::npos) << h.texts();
            EXPECT_TRUE(h.view->blocksInput());
            h.run(3);
        }
        EXPECT_NE(h.texts().find(c.outcome), std::string::npos) << h.texts();
        EXPECT_NE(h.texts().find("SIMULATED"), std::string::npos);
        h.run(HostOverlayView::kOutcomeSeconds + 0.2);
        EXPECT_EQ(h.texts().find(c.outcome), std::string::npos) << "the outcome goes away";
    }
}

TEST(HostOverlays, ToastsFadeAndPagesCloseAndBannersStay) {
    HostWorld h;
    h.call("androidToast", {std::string("Saved")});
    h.call("showBanner");
    h.run(0.1);
    // Gives the opacity of the text that begins with "Saved", or -1 when there is none, so a toast
    // that is gone differs from one faded to 0.
    auto toastAlpha = [&] {
        for (auto& d : h.view->draws(h.screen))
            if (d.kind == OverlayDraw::Kind::Text && d.text.rfind("Saved", 0) == 0) return d.color.a;
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(toastAlpha(), 1);
    // With the 0.1 s already run, this stops 0.5 s before the toast's end, partway through its
    // fade; the 1 s run further down goes past the end.
    h.run(HostOverlayView::kToastSeconds - 0.6);
    EXPECT_GT(toastAlpha(), 0.2f);
    EXPECT_LT(toastAlpha(), 0.9f);
    h.run(1);
    EXPECT_LT(toastAlpha(), 0);
    EXPECT_NE(h.texts().find("Banner ad"), std::string::npos);
    EXPECT_FALSE(h.view->blocksInput()) << "a banner leaves the game playable";

    h.call("yszc");
    h.run(0.1);
    EXPECT_NE(h.texts().find("Privacy policy"), std::string::npos);
    auto b = HostOverlayView::closeButton(h.screen);
    // The page closes 0.1 s after opening, an age at which the interstitial still refuses. The
    // touch goes to the view, but it is the host's openPage that must be cleared.
    EXPECT_TRUE(h.view->pointerDown({b.x + 1, b.y + 1}, h.screen));
    EXPECT_TRUE(h.host->overlay().openPage.empty());
}

TEST(UiLayers, ThePointerFindsTheTopmostCatcher) {
    RenderWorld w;
    w.load(R"([
      {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Cover", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]}]},
      {"name": "Low", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]},
                                                       {"type": "Image", "raycastTarget": false}]}]},
        {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [30, 0], "sizeDelta": [100, 100]},
                                     {"type": "Image"}, {"type": "Button"}]},
        {"name": "Off", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [50, 50]},
                                     {"type": "Button", "enabled": false}]}]}])");
    // Measured from the centre, A spans -50 to 50 across and B, shifted by 30, spans -20 to 80. So
    // +20 lies in both and goes to the later sibling, while -40 lies in A alone.
    Vec2 centre = screenSizeOf(*w.e) * 0.5f;
    // Later siblings are drawn over earlier ones.
    EXPECT_EQ(topmostUiObjectAt(*w.e, centre + Vec2(20, 0))->name(), "B");
    EXPECT_EQ(topmostUiObjectAt(*w.e, centre - Vec2(40, 0))->name(), "A") << "an icon that catches nothing lets it through";
    EXPECT_EQ(topmostUiObjectAt(*w.e, centre - Vec2(300, 0)), nullptr) << "a disabled button catches nothing";
    EXPECT_EQ(topmostUiObjectAt(*w.e, Vec2(2, 2)), nullptr);
    // A picture on a higher canvas covers the buttons.
    w.e->findPath("Top/Cover")->setActive(true);
    w.e->runFrame(1.0 / 60);
    // The centre is inside both A and B, but Cover reaches 200 to each side on a canvas sorted at
    // 5, so once active it comes first.
    EXPECT_EQ(topmostUiObjectAt(*w.e, centre)->name(), "Cover");
}
