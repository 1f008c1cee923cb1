#pragma once
// Image downloads on a worker thread. The addresses come from ad networks, that is from
// outside, so every transfer is fenced: http and https only (redirects too), a redirect limit,
// a byte cap enforced while the body arrives, time-outs, and decoding under ImageLimits.
//
// request() hands an address to the worker and returns at once; takeFinished() collects what
// has ended. Both may be called from any thread, but the engine calls them from the main
// thread only (through NetSystem), which is where results are meant to be used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/DecodedImage.h"

namespace engine {

struct DownloadSettings {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;         // whole transfer, redirects included
    long lowSpeedBytesPerSecond = 256;    // slower than this ...
    long lowSpeedSeconds = 10;            // ... for this long aborts the transfer
    long maxRedirects = 5;
    int maxConnections = 4;               // transfers at once; the rest wait their turn
    std::size_t maxAddressLength = 4096;  // characters
    ImageLimits image;                    // image.maxBytes is the body cap too
};

using RequestId = std::uint64_t;

struct FinishedDownload {
    RequestId id = 0;
    std::string url;
    ImageResult result;
};

class ImageDownloader {
public:
    explicit ImageDownloader(DownloadSettings settings = {});
    // Stops the worker; transfers under way are abandoned and never reported.
    ~ImageDownloader();
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // Never 0. A refused address is not sent anywhere; it is reported like any other result.
    RequestId request(const std::string& url);
    // The transfer is dropped and will not be reported. Unknown or finished ids are ignored.
    void cancel(RequestId id);
    // Everything that ended since the last call, in the order it ended.
    std::vector<FinishedDownload> takeFinished();
    // Requests neither finished-and-taken nor cancelled.
    std::size_t outstanding() const;

    const DownloadSettings& settings() const { return settings_; }

private:
    struct Worker;
    DownloadSettings settings_;
    std::unique_ptr<Worker> worker_;  // made by the first request
};

// Why an address is refused before any connection, or empty when it may be fetched.
std::string refuseAddress(const std::string& url, std::size_t maxLength);

}  // namespace engine
