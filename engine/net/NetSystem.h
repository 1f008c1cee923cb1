#pragma once
// The engine's image download facility. Transfers and decoding run on the downloader's worker;
// results come back here and are delivered on the main thread during the frame (after the
// behaviours' onFrame, before timed sequences), so callbacks and resumed sequences may touch
// the scene freely.
//
//   // callback style
//   net.download(url, *this, [this](const engine::ImageResult& r) { if (r.ok()) show(r.image); });
//
//   // in a timed sequence
//   engine::ImageResult r = co_await net.fetch(url);
//
// A failure is logged at error level with the address and the reason, and the caller keeps
// whatever picture it had.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/System.h"
#include "engine/core/Text.h"  // printable, for the addresses in log lines
#include "engine/net/Downloader.h"

namespace engine {

class Component;
class Engine;
class NetSystem;

// co_await on it inside a Sequence; resumes on the main thread with the result. When the
// sequence ends early (its owner destroyed), the download is cancelled.
class ImageAwaiter {
public:
    ImageAwaiter(NetSystem& net, std::string url);
    explicit ImageAwaiter(ImageResult ready);  // already known (files, refusals)
    ImageAwaiter(ImageAwaiter&& o) noexcept;
    ImageAwaiter(const ImageAwaiter&) = delete;
    ImageAwaiter& operator=(const ImageAwaiter&) = delete;
    ImageAwaiter& operator=(ImageAwaiter&&) = delete;
    ~ImageAwaiter();

    bool await_ready() const noexcept;
    void await_suspend(Sequence::Handle h);
    ImageResult await_resume();

    struct State;

private:
    std::weak_ptr<NetSystem*> net_;
    std::string url_;
    std::shared_ptr<State> state_;
    RequestId id_ = 0;
};

class NetSystem : public System {
public:
    using Callback = std::function<void(const ImageResult&)>;

    // With the platform's downloader.
    explicit NetSystem(Engine& engine, DownloadSettings settings = {});
    NetSystem(Engine& engine, std::unique_ptr<Downloader> downloader);
    ~NetSystem() override;

    // Downloads url; `done` runs on the main thread when it ends, success or not.
    RequestId download(const std::string& url, Callback done);
    // Same, but only while `owner` lives, and as one of its steps: an exception in `done`
    // is logged with the owner's type and path.
    RequestId download(const std::string& url, Component& owner, Callback done);
    // The callback will not run. Unknown or finished ids are ignored.
    void cancel(RequestId id);
    ImageAwaiter fetch(std::string url) { return ImageAwaiter(*this, std::move(url)); }

    // Reads and decodes a PNG or JPEG from disk at once (the streaming-assets folder), under
    // the same limits as downloads. Failures are logged like download failures.
    ImageResult loadFile(const std::string& path);
    ImageAwaiter fetchFile(const std::string& path) { return ImageAwaiter(loadFile(path)); }

    // Delivers what has finished. Called by frame(); tests may call it directly.
    void poll();
    void frame(float) override { poll(); }

    std::size_t outstanding() const { return callbacks_.size(); }
    Downloader& downloader() { return *downloader_; }

private:
    friend class ImageAwaiter;
    struct Pending {
        Callback done;
        bool owned = false;
        Ref<Component> owner;
    };
    void logFailure(const char* what, const std::string& where, const ImageResult& r);

    Engine& engine_;
    std::unique_ptr<Downloader> downloader_;
    std::unordered_map<RequestId, Pending> callbacks_;  // main thread only
    std::shared_ptr<NetSystem*> self_;                   // lets awaiters outlive us safely
};

}  // namespace engine
