/*
 * Lets the shared download cases run against the downloader from makePlatformDownloader.
 */
#include "NetFixture.h"

namespace nettest {

std::unique_ptr<engine::Downloader> downloaderUnderTest(const engine::DownloadSettings& settings) {
    return engine::makePlatformDownloader(settings);
}

}  // namespace nettest
