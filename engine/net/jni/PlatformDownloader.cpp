// On the phone the platform's downloader is the Java side's.
#include "engine/net/jni/JavaDownloader.h"

namespace engine {

std::unique_ptr<Downloader> makePlatformDownloader(DownloadSettings settings) {
    return std::make_unique<JavaDownloader>(std::move(settings));
}

}  // namespace engine
