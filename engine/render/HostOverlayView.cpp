/*
 * Follows the simulated host's event list and state, and turns them into timed panels and
 * messages. update() must run first in a frame: it stores the clock and the start times that
 * draws(), the close delay and the input test then read. A start time of -1 means that item is not
 * showing. Banners, native ads, pages and the playing video are read straight from the host, while
 * interstitials, outcomes and toasts live on here after their event.
 */
#include "engine/render/HostOverlayView.h"

#include <algorithm>
#include <cmath>

#include "engine/host/SimulatedHost.h"

namespace engine {

namespace {
// rfind limited to position 0 can match only at the start, so the rest of the string is not
// searched.
bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

std::string pageTitle(const std::string& page) {
    if (page == "yszc") return "Privacy policy";
    if (page == "more") return "More games";
    if (page == "gameCenter") return "Game centre";
    if (page == "slts") return "Host page";
    return page;
}
}  // namespace

void HostOverlayView::update(double realNow) {
    now_ = realNow;
    const HostOverlay& o = host_.overlay();
    // New events: later than the last one taken in, or at its time but beyond those counted.
    size_t atSeen = 0;  // events met so far with time seenTime_
    // Two events at time 5 leave seenTime_ = 5 and seenAtTime_ = 2. If a third arrives with the
    // same time, the next call skips the first two by count and takes only the third. This relies
    // on the list being in time order and on events of the last seen time staying in it.
    for (const HostOverlay::Event& e : o.events) {
        if (e.realTime < seenTime_) continue;
        if (e.realTime == seenTime_) {
            if (++atSeen <= seenAtTime_) continue;
        } else {
            seenTime_ = e.realTime;
            seenAtTime_ = 0;
            atSeen = 1;
        }
        ++seenAtTime_;
        if (startsWith(e.text, "showInsert") || startsWith(e.text, "FullScreenVideo")) {
            interstitialSince_ = e.realTime;
            interstitialText_ = e.text;
        } else if (startsWith(e.text, "showVideo")) {
            // A video still playing starts its countdown at the event's time. One that is not
            // playing gets a message only when the host is set to fail videos.
            if (o.videoPlaying) {
                videoSince_ = e.realTime;
            } else if (host_.settings().video == SimulatedHostSettings::VideoEnd::Failed) {
                outcome_ = "Video failed to load: no reward";
                outcomeSince_ = e.realTime;
            }
        } else if (startsWith(e.text, "androidToast")) {
            // The text comes from the host's latest toast, so several toasts taken in one call
            // show the last one's words.
            toast_ = o.lastToast;
            toastSince_ = e.realTime;
        }
    }
    // The outcome appears on the change from playing to stopped, so videoWasPlaying_ must be
    // updated after this test.
    if (videoWasPlaying_ && !o.videoPlaying) {
        outcome_ = host_.settings().video == SimulatedHostSettings::VideoEnd::Complete ? "Video complete: reward earned"
                                                                                       : "Video closed early: no reward";
        outcomeSince_ = realNow;
        videoSince_ = -1;
    }
    videoWasPlaying_ = o.videoPlaying;
    if (outcomeSince_ >= 0 && realNow - outcomeSince_ > kOutcomeSeconds) outcomeSince_ = -1;
    if (toastSince_ >= 0 && realNow - toastSince_ > kToastSeconds) toastSince_ = -1;
}

// Both drawing and hit testing use this box, so they stay aligned. The side is 9% of the shorter
// screen edge, at least 40: a 1280 by 720 screen gives 64.8, placing the box at (1199.2, 639.2),
// 16 pixels from the top right corner.
HostOverlayView::Box HostOverlayView::closeButton(Vec2 screen) {
    float s = std::max(40.0f, std::min(screen.x, screen.y) * 0.09f);
    return {screen.x - s - 16, screen.y - s - 16, s, s};
}

bool HostOverlayView::blocksInput() const {
    return interstitialOpen() || !host_.overlay().openPage.empty() || host_.overlay().videoPlaying;
}

// An open page is closed before the interstitial beneath it, one layer per press. A press during
// the close delay, or off the button, changes nothing but is still taken from the game.
bool HostOverlayView::pointerDown(Vec2 p, Vec2 screen) {
    if (!blocksInput()) return false;
    if (closeButton(screen).contains(p)) {
        if (!host_.overlay().openPage.empty()) host_.closePage();
        else if (interstitialClosable()) interstitialSince_ = -1;
    }
    return true;
}

// Entries are listed back to front, with strips first, then full-screen panels, then the outcome
// and toast, so messages come after whatever panel is open.
std::vector<OverlayDraw> HostOverlayView::draws(Vec2 screen) const {
    std::vector<OverlayDraw> d;
    const HostOverlay& o = host_.overlay();
    // A height of 720 gives 24 pixels; below 360 the size stays at 12.
    const float unit = std::max(12.0f, screen.y / 30.0f);  // text size that reads at any window size
    auto fill = [&](float x, float y, float w, float h, Color c) { d.push_back({OverlayDraw::Kind::Fill, x, y, w, h, c, {}, 0, 4}); };
    auto text = [&](float x, float y, float w, float h, const std::string& t, float size, Color c, int align = 4) {
        d.push_back({OverlayDraw::Kind::Text, x, y, w, h, c, t, int(size), align});
    };
    auto stamp = [&](float x, float y, float w, float h) {  // the mark on everything the host shows
        text(x, y, w, h, "SIMULATED", unit * 0.8f, {1, 0.85f, 0.2f, 1}, 2);
    };
    auto closeBox = [&](const char* glyph) {
        Box b = closeButton(screen);
        fill(b.x, b.y, b.w, b.h, {0.9f, 0.9f, 0.9f, 1});
        text(b.x, b.y, b.w, b.h, glyph, b.h * 0.6f, {0.1f, 0.1f, 0.1f, 1});
    };

    if (o.bannerShown) {
        float h = std::min(100.0f, screen.y * 0.12f);
        fill(0, 0, screen.x, h, {0.15f, 0.3f, 0.55f, 0.92f});
        text(0, 0, screen.x, h, "Banner ad", unit, {1, 1, 1, 1});
        stamp(0, 0, screen.x - 10, h);
    }
    if (o.nativeShown) {
        float w = screen.x * 0.3f, h = screen.y * 0.2f;
        fill(screen.x - w - 10, screen.y * 0.15f, w, h, {0.2f, 0.45f, 0.3f, 0.92f});
        text(screen.x - w - 10, screen.y * 0.15f, w, h, "Native ad", unit, {1, 1, 1, 1});
        stamp(screen.x - w - 10, screen.y * 0.15f, w - 8, h);
    }
    if (interstitialOpen()) {
        fill(0, 0, screen.x, screen.y, {0.08f, 0.08f, 0.12f, 0.97f});
        text(0, screen.y * 0.45f, screen.x, screen.y * 0.2f, "Interstitial ad", unit * 2, {1, 1, 1, 1});
        text(0, screen.y * 0.35f, screen.x, screen.y * 0.1f, interstitialText_, unit, {0.7f, 0.7f, 0.7f, 1});
        stamp(0, 8, screen.x - 16, unit * 1.5f);
        if (interstitialClosable()) closeBox("X");
        else {
            // Rounding up makes the count read 2, then 1: half a second in, 1.5 seconds remain and
            // show as 2. The floor of 1 keeps a zero from appearing before the button does.
            int left = int(std::ceil(kCloseDelay - (now_ - interstitialSince_)));
            Box b = closeButton(screen);
            text(b.x, b.y, b.w, b.h, std::to_string(std::max(left, 1)), unit, {0.8f, 0.8f, 0.8f, 1});
        }
    }
    if (o.videoPlaying) {
        fill(0, 0, screen.x, screen.y, {0.05f, 0.05f, 0.05f, 0.98f});
        // Without a recorded start the full length is shown. This countdown is display only; the
        // host decides when the video ends, and the text holds at 0 until then.
        double left = host_.settings().videoSeconds - (videoSince_ >= 0 ? now_ - videoSince_ : 0);
        text(0, screen.y * 0.45f, screen.x, screen.y * 0.2f, "Rewarded video", unit * 2, {1, 1, 1, 1});
        text(0, screen.y * 0.33f, screen.x, screen.y * 0.1f,
             "Reward in " + std::to_string(int(std::ceil(std::max(left, 0.0)))) + " s", unit * 1.2f, {1, 0.9f, 0.5f, 1});
        stamp(0, 8, screen.x - 16, unit * 1.5f);
    }
    if (!o.openPage.empty()) {
        fill(0, 0, screen.x, screen.y, {0.95f, 0.95f, 0.93f, 1});
        text(0, screen.y * 0.7f, screen.x, screen.y * 0.2f, pageTitle(o.openPage), unit * 1.8f, {0.1f, 0.1f, 0.1f, 1});
        text(screen.x * 0.1f, screen.y * 0.2f, screen.x * 0.8f, screen.y * 0.45f,
             "This page is opened by the host on a phone. Here it stands in for it.", unit, {0.2f, 0.2f, 0.2f, 1}, 1);
        stamp(0, 8, screen.x - 16, unit * 1.5f);
        closeBox("X");
    }
    if (outcomeSince_ >= 0) {
        float w = screen.x * 0.6f, h = unit * 2.4f;
        fill((screen.x - w) / 2, screen.y * 0.5f, w, h, {0, 0, 0, 0.85f});
        text((screen.x - w) / 2, screen.y * 0.5f, w, h, outcome_ + "  (SIMULATED)", unit, {1, 1, 1, 1});
    }
    if (toastSince_ >= 0) {
        double age = now_ - toastSince_;
        // Opaque until one second remains, then falling evenly: at age 2.1 of 2.5 the alpha is
        // 0.4.
        float alpha = float(std::clamp(kToastSeconds - age, 0.0, 1.0));
        float w = screen.x * 0.5f, h = unit * 2;
        fill((screen.x - w) / 2, screen.y * 0.18f, w, h, {0.1f, 0.1f, 0.1f, 0.85f * alpha});
        text((screen.x - w) / 2, screen.y * 0.18f, w, h, toast_ + "  (SIMULATED)", unit * 0.9f, {1, 1, 1, alpha});
    }
    return d;
}

}  // namespace engine
