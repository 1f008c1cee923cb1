// Downloaded bytes through the decoder, under the limits the game downloads with: PNG and JPEG
// only, the default maximum size and pixel cap. Anything else fails with a reason; a success
// has exactly width × height × 4 bytes, within the limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/ImageDownloader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ImageLimits limits = engine::DownloadSettings{}.image;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::ImageResult r = engine::decodeImage(bytes, limits);
    if (!r.ok()) {
        FUZZ_CHECK(!r.reason.empty());
        FUZZ_CHECK(r.image.rgba.empty());
        return 0;
    }
    const bool png = size >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
    // The JPEG reader skips fill bytes (0xFF) before the start-of-image marker, as before any marker.
    std::size_t soi = 0;
    while (soi < size && data[soi] == 0xFF) ++soi;
    const bool jpeg = soi > 0 && soi < size && data[soi] == 0xD8;
    FUZZ_CHECK(png || jpeg);
    FUZZ_CHECK(r.image.width > 0 && r.image.height > 0);
    FUZZ_CHECK(r.image.width <= limits.maxWidth && r.image.height <= limits.maxHeight);
    FUZZ_CHECK(std::int64_t(r.image.width) * r.image.height <= limits.maxPixels);
    FUZZ_CHECK(r.image.rgba.size() == std::size_t(r.image.width) * std::size_t(r.image.height) * 4);
    return 0;
}
