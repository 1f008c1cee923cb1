#pragma once
// The host SDK as the desktop game and the scenario runner see it: it answers the activity's
// questions from its settings and plays the host's side of every call believably and
// deterministically. Replies go through the engine's message queue to "ADManager", so they
// arrive between frames like the phone's; timed replies follow the engine's real clock, never
// the wall clock. Ads, toasts and pages are not drawn here: they become a small overlay state
// (and a short list of events) that a renderer can draw.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MessageQueue.h"
#include "engine/host/HostBridge.h"

namespace engine {

class Engine;
struct SimulatedHostLink;

struct SimulatedHostSettings {
    enum class VideoEnd { Complete, Close, Failed };

    int channel = 1;   // answer to "getGGtype"
    int language = 2;  // answer to "getLanguageType"
    VideoEnd video = VideoEnd::Complete;
    double videoSeconds = 3;    // real seconds from the start of a rewarded video to its end
    std::string nativeAdPath;   // host-format ad description; empty: content/host/native_ad.txt

    // "complete", "close" or "failed"; nothing for anything else.
    static std::optional<VideoEnd> parseVideoEnd(const std::string& text);
};

// What the host would have on screen.
struct HostOverlay {
    struct Event {
        double realTime;   // engine real time, s
        std::string text;  // the call as printed by hostCallText
    };
    static constexpr size_t kMaxEvents = 32;  // the oldest go first

    bool bannerShown = false;
    bool nativeShown = false;
    bool videoPlaying = false;
    bool exitRequested = false;
    std::string lastInterstitial;  // e.g. "showInsertIdIndex 1"; empty before the first
    std::string lastToast;
    std::string openPage;          // "yszc", "more", "slts", "gameCenter"; empty when none
    std::vector<Event> events;
};

class SimulatedHost : public HostBridge {
public:
    static constexpr const char* kReceiver = "ADManager";

    // Registers a system with `engine` that runs the timed replies every frame.
    SimulatedHost(Engine& engine, SimulatedHostSettings settings);
    ~SimulatedHost() override;

    void callStatic(const std::string& className, const std::string& method,
                    const std::vector<HostValue>& args) override;
    int callActivityInt(const std::string& method) override;

    // Posts the replies due at `realNow` (engine real time); the system calls it each frame.
    void tick(double realNow);

    const HostOverlay& overlay() const { return overlay_; }
    // The player dismissed the open page.
    void closePage() { overlay_.openPage.clear(); }
    size_t pendingReplies() const { return pending_.size(); }
    const SimulatedHostSettings& settings() const { return settings_; }

private:
    struct Pending {
        double due;
        Message message;
    };
    void reply(const std::string& method, const std::string& arg = {});
    void replyAt(double due, const std::string& method);
    void record(const std::string& text);
    std::string nativeDescription();

    Engine& engine_;
    SimulatedHostSettings settings_;
    HostOverlay overlay_;
    std::vector<Pending> pending_;  // in the order they were scheduled
    std::shared_ptr<SimulatedHostLink> link_;    // lets the system outlive this host safely
};

}  // namespace engine
