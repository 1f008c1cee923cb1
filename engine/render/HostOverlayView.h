#pragma once
// The simulated host's screens, as a person playing on the desktop sees them: a banner strip,
// interstitials as a full-screen panel whose close button appears after a moment, rewarded
// videos with a countdown and then their outcome, toasts that fade out, and the pages the host
// opens (privacy policy, more games, ...). Everything is marked "SIMULATED" so nobody takes it
// for a real ad. This keeps only what is on screen and the pointer's effect on it; the renderer
// draws the list of rectangles and texts it gives.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SimulatedHost;

struct OverlayDraw {
    enum class Kind { Fill, Text };
    Kind kind = Kind::Fill;
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin lower-left
    Color color{1, 1, 1, 1};
    std::string text;
    int size = 0;        // pixels, texts only
    int alignment = 4;   // as FontAtlas::layout: 4 is middle centre
};

class HostOverlayView {
public:
    static constexpr double kCloseDelay = 2.0;    // real seconds before an interstitial can be closed
    static constexpr double kToastSeconds = 2.5;  // fading during the last second
    static constexpr double kOutcomeSeconds = 2.5;

    explicit HostOverlayView(SimulatedHost& host) : host_(host) {}

    // Takes in what the host did since the last call; realNow is the engine's real clock.
    void update(double realNow);
    std::vector<OverlayDraw> draws(Vec2 screen) const;

    // A pointer went down at p. True when an overlay took it: a full-screen one takes every
    // touch (closing itself on its close button), so the game beneath sees none.
    bool pointerDown(Vec2 p, Vec2 screen);
    bool blocksInput() const;

    bool interstitialOpen() const { return interstitialSince_ >= 0; }
    bool interstitialClosable() const { return interstitialOpen() && now_ - interstitialSince_ >= kCloseDelay; }
    // The close button of the full-screen panel on top (interstitial or page), screen pixels.
    struct Box { float x, y, w, h; bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; } };
    static Box closeButton(Vec2 screen);

private:
    SimulatedHost& host_;
    double now_ = 0;
    double seenTime_ = -1;
    size_t seenAtTime_ = 0;  // events already taken in that have time seenTime_
    double interstitialSince_ = -1;
    std::string interstitialText_;
    double videoSince_ = -1;
    bool videoWasPlaying_ = false;
    std::string outcome_;
    double outcomeSince_ = -1;
    std::string toast_;
    double toastSince_ = -1;
};

}  // namespace engine
