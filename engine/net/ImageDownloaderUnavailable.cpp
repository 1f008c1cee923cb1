// The downloader of a build that has no transfer engine (GRIMBY_DOWNLOADER=none): the phone's
// library before its Java-side downloader is wired in, since libcurl and OpenSSL are not
// bundled there. Every request fails at once, and NetSystem logs each failure with its
// address, so a missing picture always says why. Addresses are checked as the real downloader
// checks them, so a refusal reads the same on every build.
#include <cctype>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/net/ImageDownloader.h"

namespace engine {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string refuseAddress(const std::string& url, std::size_t maxLength) {
    if (url.empty()) return "empty address";
    if (url.size() > maxLength) return "address longer than " + std::to_string(maxLength) + " characters";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "address contains a space or control character";
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return "only http and https addresses are fetched";
    return "";
}

struct ImageDownloader::Worker {
    mutable std::mutex mutex;
    RequestId nextId = 1;
    std::vector<FinishedDownload> finished;
    std::unordered_set<RequestId> live;  // requested, not yet taken or cancelled
};

ImageDownloader::ImageDownloader(DownloadSettings settings)
    : settings_(std::move(settings)), worker_(std::make_unique<Worker>()) {}

ImageDownloader::~ImageDownloader() = default;

RequestId ImageDownloader::request(const std::string& url) {
    std::string why = refuseAddress(url, settings_.maxAddressLength);
    const FetchError error = why.empty() ? FetchError::Network : FetchError::RefusedAddress;
    if (why.empty()) why = "this build has no downloader (GRIMBY_DOWNLOADER=none)";
    std::lock_guard lock(worker_->mutex);
    const RequestId id = worker_->nextId++;
    worker_->live.insert(id);
    worker_->finished.push_back({id, url, ImageResult::failure(error, why)});
    return id;
}

void ImageDownloader::cancel(RequestId id) {
    std::lock_guard lock(worker_->mutex);
    if (!worker_->live.erase(id)) return;
    std::erase_if(worker_->finished, [&](const FinishedDownload& f) { return f.id == id; });
}

std::vector<FinishedDownload> ImageDownloader::takeFinished() {
    std::vector<FinishedDownload> out;
    std::lock_guard lock(worker_->mutex);
    out.swap(worker_->finished);
    for (auto& f : out) worker_->live.erase(f.id);
    return out;
}

std::size_t ImageDownloader::outstanding() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->live.size();
}

std::unique_ptr<Downloader> makePlatformDownloader(DownloadSettings settings) {
    return std::make_unique<ImageDownloader>(std::move(settings));
}

}  // namespace engine
