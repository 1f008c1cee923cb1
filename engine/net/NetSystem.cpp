/*
 * Hands URLs to a Downloader and routes each finished result to the callback filed under its
 * request id. download() files the callback; poll(), run from frame(), takes the finished batch
 * and makes the calls on its own thread. An awaited fetch travels the same path: its callback
 * stores the result in a shared State and makes the parked sequence due. Awaiters reach the system
 * through a shared pointer cell that the destructor nulls, so one that outlives the system finds
 * out before using it.
 */
#include "engine/net/NetSystem.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/net/ImageDecoder.h"

namespace engine {

// ---- awaiter ----

struct ImageAwaiter::State {
    // The awaiter holds the only strong reference to this, so once it is destroyed the callback
    // can no longer reach the handle.
    Sequence::Handle handle;
    bool done = false;
    ImageResult result;
};

namespace {
// The engine resumes a sequence whose frame wait is due; "never" until the result is in.
void waitForever(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Frames;
    p.until = std::numeric_limits<double>::infinity();
    p.suspendedFrame = p.engine ? p.engine->clock().frameCount() : -1;
}
// Moves only the due point. The handle is not resumed here, so the sequence continues from the
// engine's own check and not from inside poll().
void makeDue(Sequence::Handle h) { h.promise().until = 0; }
}  // namespace

ImageAwaiter::ImageAwaiter(NetSystem& net, std::string url)
    : net_(net.self_), url_(std::move(url)), state_(std::make_shared<State>()) {}

ImageAwaiter::ImageAwaiter(ImageResult ready) : state_(std::make_shared<State>()) {
    state_->done = true;
    state_->result = std::move(ready);
}

// The source is left with no state and id 0, so its destructor returns early and does not cancel
// the download that now belongs to the new awaiter.
ImageAwaiter::ImageAwaiter(ImageAwaiter&& o) noexcept
    : net_(std::move(o.net_)), url_(std::move(o.url_)), state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}

ImageAwaiter::~ImageAwaiter() {
    // Destroyed while still waiting: the sequence was ended with its owner.
    if (!state_ || state_->done || !id_) return;
    if (auto net = net_.lock(); net && *net) (*net)->cancel(id_);
}

bool ImageAwaiter::await_ready() const noexcept { return state_ && state_->done; }

void ImageAwaiter::await_suspend(Sequence::Handle h) {
    // Parking must come first: done later, it would overwrite the due point set by makeDue on the
    // failure path and the sequence would wait forever.
    waitForever(h);
    state_->handle = h;
    auto net = net_.lock();
    if (!net || !*net) {
        state_->done = true;
        state_->result = ImageResult::failure(FetchError::Network, "no download facility");
        makeDue(h);
        return;
    }
    std::weak_ptr<State> weak = state_;
    id_ = (*net)->download(url_, [weak](const ImageResult& r) {
        auto s = weak.lock();
        if (!s) return;
        s->result = r;
        s->done = true;
        if (s->handle) makeDue(s->handle);
    });
}

ImageResult ImageAwaiter::await_resume() {
    if (!state_) return ImageResult::failure(FetchError::Network, "awaited twice");
    return std::move(state_->result);
}

// ---- system ----

NetSystem::NetSystem(Engine& engine, DownloadSettings settings)
    : NetSystem(engine, makePlatformDownloader(std::move(settings))) {}

NetSystem::NetSystem(Engine& engine, std::unique_ptr<Downloader> downloader)
    : engine_(engine), downloader_(std::move(downloader)), self_(std::make_shared<NetSystem*>(this)) {}

NetSystem::~NetSystem() { *self_ = nullptr; }

RequestId NetSystem::download(const std::string& url, Callback done) {
    RequestId id = downloader_->request(url);
    // Filing the callback after request() is in time, because a result is looked up only in
    // poll(), on this same thread.
    callbacks_[id] = Pending{std::move(done), false, {}};
    return id;
}

RequestId NetSystem::download(const std::string& url, Component& owner, Callback done) {
    RequestId id = downloader_->request(url);
    callbacks_[id] = Pending{std::move(done), true, Ref<Component>(&owner)};
    return id;
}

void NetSystem::cancel(RequestId id) {
    // Erasing the entry also silences a result already in the batch poll() is walking, so one
    // callback may cancel another.
    callbacks_.erase(id);
    downloader_->cancel(id);
}

void NetSystem::poll() {
    if (callbacks_.empty()) return;
    for (FinishedDownload& f : downloader_->takeFinished()) {
        auto it = callbacks_.find(f.id);
        if (it == callbacks_.end()) continue;  // cancelled after it finished
        Pending p = std::move(it->second);
        callbacks_.erase(it);  // before the call: the callback may request again
        // Logged before the checks below, so a failure is recorded even when there is no callback
        // or its owner is gone.
        if (!f.result.ok()) logFailure("image download", f.url, f.result);
        if (!p.done) continue;
        if (p.owned) {
            Component* c = p.owner.get();
            if (!c) continue;  // its owner is gone; nobody to give the picture to
            engine_.guarded(*c, "image download", [&] { p.done(f.result); });
            continue;
        }
        // One throwing callback must not cost the remaining downloads of the batch their delivery;
        // they have already been taken from the downloader.
        try {
            p.done(f.result);
        } catch (const std::exception& e) {
            engine_.log().error("image download of " + printable(f.url) + ": callback failed: " + e.what());
        }
    }
}

ImageResult NetSystem::loadFile(const std::string& path) {
    const ImageLimits& limits = downloader_->settings().image;
    auto fail = [&](FetchError e, std::string why) {
        ImageResult r = ImageResult::failure(e, std::move(why));
        logFailure("image file", path, r);
        return r;
    };
    // Only a regular file: a device or a pipe at that path would never end or never answer.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return fail(FetchError::FileMissing, "no such file");
    if (!std::filesystem::is_regular_file(path, ec)) return fail(FetchError::FileMissing, "not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail(FetchError::FileMissing, ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > limits.maxBytes) return fail(FetchError::TooLarge, std::to_string(size) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(FetchError::FileMissing, "cannot be opened");
    std::string bytes(size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));  // it may have shrunk since; never read past the cap
    ImageResult r = decodeImage(bytes, limits);
    if (!r.ok()) logFailure("image file", path, r);
    return r;
}

void NetSystem::logFailure(const char* what, const std::string& where, const ImageResult& r) {
    // Gives lines such as "image file failed: a.png (<error>: 5000 bytes)"; the colon and reason
    // are left out when the reason is empty.
    std::string line = std::string(what) + " failed: " + printable(where) + " (" + toText(r.error);
    if (!r.reason.empty()) line += ": " + printable(r.reason);
    engine_.log().error(line + ")");
}

}  // namespace engine
