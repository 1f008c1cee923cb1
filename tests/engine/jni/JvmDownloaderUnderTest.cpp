// The download cases of the net tests, run against the phone's downloader: the Java side's
// ImageFetcher (HttpURLConnection) in this process's VM.
#include "../net/NetFixture.h"
#include "JvmSupport.h"
#include "engine/net/jni/JavaDownloader.h"

namespace nettest {

std::unique_ptr<engine::Downloader> downloaderUnderTest(const engine::DownloadSettings& settings) {
    jvmtest::vm();
    return std::make_unique<engine::JavaDownloader>(settings);
}

}  // namespace nettest
