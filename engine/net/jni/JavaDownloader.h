#pragma once
// The phone's Downloader: transfers through the Java side (com.game.common.ImageFetcher, the
// platform's HTTP client and certificate store), on worker threads attached to the VM, and
// decoding here under the same ImageLimits as the desktop. The JNI bridge must be attached.
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/Downloader.h"

namespace engine {

class JavaDownloader : public Downloader {
public:
    static constexpr const char* kFetcherClass = "com.game.common.ImageFetcher";

    explicit JavaDownloader(DownloadSettings settings = {});
    // Aborts the transfers under way and waits for the workers.
    ~JavaDownloader() override;
    JavaDownloader(const JavaDownloader&) = delete;
    JavaDownloader& operator=(const JavaDownloader&) = delete;

    RequestId request(const std::string& url) override;
    void cancel(RequestId id) override;
    std::vector<FinishedDownload> takeFinished() override;
    std::size_t outstanding() const override;
    const DownloadSettings& settings() const override { return settings_; }

    struct State;

private:
    DownloadSettings settings_;
    std::shared_ptr<State> state_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
