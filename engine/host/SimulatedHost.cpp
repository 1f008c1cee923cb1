/*
 * Plays the host's part in memory: a static call is checked against a table of signatures, changes
 * the overlay, may post replies to the engine's message queue and is then logged as an event.
 * Replies either go out at once or wait in a pending list until a tick reaches their due time. The
 * ticks come from a small system that the constructor registers with the engine and that reaches
 * the host through a shared link.
 */
#include "engine/host/SimulatedHost.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"

namespace engine {

namespace {

// The host's static methods and their argument kinds: 'i' a Java int, 's' a String.
const std::map<std::string, std::string>& signatures() {
    // One letter per argument, in order: "sssi" takes three strings and then an int, and "" takes
    // none.
    static const std::map<std::string, std::string> table = {
        {"showBanner", ""},
        {"hideBanner", ""},
        {"showInsert", ""},
        {"showInsertIdIndex", "i"},
        {"showInsertId", "s"},
        {"showInsertSzie", "i"},
        {"FullScreenVideo", ""},
        {"showVideo", ""},
        {"showNative", "iii"},
        {"hideNative", ""},
        {"showNativeImage_self", ""},
        {"showNativeImage_selfId", "sssi"},
        {"nativeImageBtnClicked_self", ""},
        {"onEvent", "s"},
        {"enterLumoGameCenter", ""},
        {"yszc", ""},
        {"more", ""},
        {"slts", "is"},
        {"exitGame", ""},
        {"androidToast", "s"},
    };
    return table;
}

bool argsMatch(const std::string& kinds, const std::vector<HostValue>& args) {
    // Comparing the sizes first keeps kinds[i] in range below. For "is", the arguments (3, "x")
    // pass, while ("x", 3) fail at the first one.
    if (kinds.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if ((kinds[i] == 'i') != std::holds_alternative<int>(args[i])) return false;
    return true;
}

// Strips blanks and line ends from both ends; a text of nothing else comes back empty.
std::string trimmed(std::string s) {
    auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!s.empty() && space(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && space(s[start])) ++start;
    return s.substr(start);
}

}  // namespace

std::optional<SimulatedHostSettings::VideoEnd> SimulatedHostSettings::parseVideoEnd(const std::string& text) {
    // The match is exact, so "Complete" gives nothing.
    if (text == "complete") return VideoEnd::Complete;
    if (text == "close") return VideoEnd::Close;
    if (text == "failed") return VideoEnd::Failed;
    return std::nullopt;
}

// Shared by the host and the system that ticks it; whichever goes first, the other stays safe.
struct SimulatedHostLink {
    // Null once the host is destroyed.
    SimulatedHost* host = nullptr;
};

namespace {
class SimulatedHostClock : public System {
public:
    SimulatedHostClock(Engine& engine, std::shared_ptr<SimulatedHostLink> link)
        : engine_(engine), link_(std::move(link)) {}
    // Ignores the frame's delta and passes the absolute real time, against which due times are
    // compared.
    void frame(float) override {
        if (link_->host) link_->host->tick(engine_.clock().realTime());
    }

private:
    Engine& engine_;
    std::shared_ptr<SimulatedHostLink> link_;
};
}  // namespace

SimulatedHost::SimulatedHost(Engine& engine, SimulatedHostSettings settings)
    : engine_(engine), settings_(std::move(settings)), link_(std::make_shared<SimulatedHostLink>()) {
    if (settings_.nativeAdPath.empty())
        settings_.nativeAdPath = joinPath(joinPath(engine.config().contentDir, "host"), "native_ad.txt");
    link_->host = this;
    engine.addSystem<SimulatedHostClock>(engine, link_);
}

// The system may still be called after this; with the link cleared, its frame does nothing.
SimulatedHost::~SimulatedHost() { link_->host = nullptr; }

int SimulatedHost::callActivityInt(const std::string& method) {
    if (method == "getGGtype") return settings_.channel;
    if (method == "getLanguageType") return settings_.language;
    throw HostCallFailed("the activity has no int method " + method);
}

void SimulatedHost::callStatic(const std::string& className, const std::string& method,
                               const std::vector<HostValue>& args) {
    // The three checks come before any change, so a refused call leaves the overlay, the replies
    // and the events untouched.
    if (className.empty()) throw HostCallFailed("host call " + method + " names no class");
    auto sig = signatures().find(method);
    if (sig == signatures().end()) throw HostCallFailed(className + " has no static method " + method);
    if (!argsMatch(sig->second, args))
        throw HostCallFailed(className + "." + method + " called with the wrong arguments: " + hostCallText(method, args));

    const std::string text = hostCallText(method, args);
    const double now = engine_.clock().realTime();
    if (method == "showBanner") {
        overlay_.bannerShown = true;
    } else if (method == "hideBanner") {
        overlay_.bannerShown = false;
    } else if (method.rfind("showInsert", 0) == 0 || method == "FullScreenVideo") {
        // rfind at position 0 is a prefix test, so all four showInsert methods land here. The text
        // keeps the arguments, as in "showInsertSzie 2".
        overlay_.lastInterstitial = text;
    } else if (method == "showVideo") {
        // A failing video never counts as playing and has no timed end.
        if (settings_.video == SimulatedHostSettings::VideoEnd::Failed) {
            reply("onVideoFailed");
        } else {
            overlay_.videoPlaying = true;
            reply("onVideoShow");
            // With now at 10 and videoSeconds at 3 the end is due at 13, and the first tick at or
            // past 13 posts it. The channel for both endings is the same; only the method name
            // differs.
            replyAt(now + settings_.videoSeconds,
                    settings_.video == SimulatedHostSettings::VideoEnd::Complete ? "onVideoComplete" : "onVideoClose");
        }
    } else if (method == "showNative") {
        overlay_.nativeShown = true;
    } else if (method == "hideNative") {
        overlay_.nativeShown = false;
    } else if (method == "showNativeImage_self" || method == "showNativeImage_selfId") {
        reply("onRetrurnBtnStr", nativeDescription());
    } else if (method == "enterLumoGameCenter") {
        overlay_.openPage = "gameCenter";
        reply("enterLumoGameCenterSucccess");
    } else if (method == "yszc" || method == "more" || method == "slts") {
        overlay_.openPage = method;
    } else if (method == "androidToast") {
        // argsMatch has already established that there is one argument and that it is a string.
        overlay_.lastToast = std::get<std::string>(args[0]);
    } else if (method == "exitGame") {
        overlay_.exitRequested = true;
    }
    // onEvent and nativeImageBtnClicked_self match no branch above, so this event is their only
    // trace.
    record(text);
}

void SimulatedHost::tick(double realNow) {
    // Due replies in the order they were scheduled; stable, so equal times keep that order.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // Counts the due replies at the front of the sorted list. With dues 13 and 15 and realNow 14,
    // the loop posts the first and stops at n = 1, and the erase below removes just that one.
    size_t n = 0;
    while (n < pending_.size() && pending_[n].due <= realNow) {
        const Message& m = pending_[n].message;
        // The flag drops in the same tick that posts the ending, so overlay and message agree.
        if (m.method == "onVideoComplete" || m.method == "onVideoClose") overlay_.videoPlaying = false;
        engine_.messages().post(m);
        ++n;
    }
    pending_.erase(pending_.begin(), pending_.begin() + long(n));
}

void SimulatedHost::reply(const std::string& method, const std::string& arg) {
    engine_.messages().post({kReceiver, method, arg});
}

void SimulatedHost::replyAt(double due, const std::string& method) {
    pending_.push_back({due, {kReceiver, method, {}}});
}

void SimulatedHost::record(const std::string& text) {
    // Making room before the push keeps the list at kMaxEvents or fewer.
    if (overlay_.events.size() >= HostOverlay::kMaxEvents) overlay_.events.erase(overlay_.events.begin());
    overlay_.events.push_back({engine_.clock().realTime(), text});
}

// Reads the file again on each request and keeps no copy; if it can't be read, the caller replies
// with an empty argument.
std::string SimulatedHost::nativeDescription() {
    auto text = readFile(settings_.nativeAdPath);
    if (!text) {
        // The host answers "no ad" when it has none to describe.
        engine_.log().error("simulated host: no native ad description at " + settings_.nativeAdPath);
        return {};
    }
    return trimmed(*text);
}

}  // namespace engine
