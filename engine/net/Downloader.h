#pragma once
// How pictures are fetched, apart from who fetches them: libcurl on the desktop
// (ImageDownloader), the platform's HTTP client and certificate store on a phone (through the
// Java side). Every implementation keeps the same rules, because the addresses come from ad
// networks, that is from outside: http and https only (redirects too), a redirect limit, a byte
// cap counted while the body arrives, time-outs, and decoding under ImageLimits off the main
// thread.
//
// request() hands an address over and returns at once; takeFinished() collects what has
// ended. Both may be called from any thread, but the engine calls them from the main thread
// only (through NetSystem), which is where results are meant to be used.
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

class Downloader {
public:
    // Stops the transfers; those under way are abandoned and never reported.
    virtual ~Downloader() = default;
    // Never 0. A refused address is not sent anywhere; it is reported like any other result.
    virtual RequestId request(const std::string& url) = 0;
    // The transfer is dropped and will not be reported. Unknown or finished ids are ignored.
    virtual void cancel(RequestId id) = 0;
    // Everything that ended since the last call, in the order it ended.
    virtual std::vector<FinishedDownload> takeFinished() = 0;
    // Requests neither finished-and-taken nor cancelled.
    virtual std::size_t outstanding() const = 0;
    virtual const DownloadSettings& settings() const = 0;
};

// The platform's own: libcurl on the desktop, the Java side on a phone. Whichever of the two
// the build links defines it.
std::unique_ptr<Downloader> makePlatformDownloader(DownloadSettings settings);

}  // namespace engine
