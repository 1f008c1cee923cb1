#pragma once
// The desktop's Downloader: libcurl's multi interface on one worker thread, with libcurl's own
// certificate store. The rules every Downloader keeps are in Downloader.h.
#include <memory>
#include <string>

#include "engine/net/Downloader.h"

namespace engine {

class ImageDownloader : public Downloader {
public:
    explicit ImageDownloader(DownloadSettings settings = {});
    // Stops the worker; transfers under way are abandoned and never reported.
    ~ImageDownloader() override;
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // Never 0. A refused address is not sent anywhere; it is reported like any other result.
    RequestId request(const std::string& url) override;
    void cancel(RequestId id) override;
    std::vector<FinishedDownload> takeFinished() override;
    std::size_t outstanding() const override;
    const DownloadSettings& settings() const override { return settings_; }

private:
    struct Worker;
    DownloadSettings settings_;
    std::unique_ptr<Worker> worker_;  // made by the first request
};

// Why an address is refused before any connection, or empty when it may be fetched.
std::string refuseAddress(const std::string& url, std::size_t maxLength);

}  // namespace engine
