#include "engine/net/ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

// Every allocation of the decoder passes here, so that none can exceed what the picture being
// decoded may cost. The decoder sizes some buffers from lengths the file declares rather than
// from the pixels we allowed: a PNG data chunk claiming 2 GB in a 100-byte file, a compressed
// stream that inflates a thousandfold. Past the cap the decoder sees no memory and fails.
thread_local std::size_t decoderAllocationCap = 0;  // bytes; 0 outside decodeImage

// Zeroed, because the decoder does not initialise all it allocates: whatever it reads before
// writing is then the same for every picture, never what an earlier one left behind.
void* cappedMalloc(std::size_t n) {
    return decoderAllocationCap && n > decoderAllocationCap ? nullptr : std::calloc(1, n ? n : 1);
}
void* cappedRealloc(void* p, std::size_t n) {
    return decoderAllocationCap && n > decoderAllocationCap ? nullptr : std::realloc(p, n);
}

struct AllocationCap {
    explicit AllocationCap(std::size_t bytes) { decoderAllocationCap = bytes; }
    ~AllocationCap() { decoderAllocationCap = 0; }
};

}  // namespace

// Our own private copy of the decoder: static linkage so it cannot clash with another module's
// copy, only the two formats we serve (less code facing hostile bytes), and no file access of
// its own. The dimension ceiling is a backstop behind ImageLimits, which callers may only lower.
#define STBI_MALLOC(n) cappedMalloc(n)
#define STBI_REALLOC(p, n) cappedRealloc(p, n)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

const char* toText(FetchError e) {
    switch (e) {
        case FetchError::None: return "ok";
        case FetchError::RefusedAddress: return "refused address";
        case FetchError::HttpStatus: return "HTTP status";
        case FetchError::TimedOut: return "timed out";
        case FetchError::TooLarge: return "too large";
        case FetchError::TooManyRedirects: return "too many redirects";
        case FetchError::Network: return "network error";
        case FetchError::NotAnImage: return "not a PNG or JPEG image";
        case FetchError::ImageTooLarge: return "image too large";
        case FetchError::FileMissing: return "file missing";
    }
    return "unknown";
}

namespace {

// Faults of the decoder that only a corrupt JPEG reaches, so such files are refused before the
// decoder sees them:
// - it builds each Huffman table in arrays of 256 codes without checking that the 16 counts of
//   a DHT segment add up to at most 256, and writes past them when they do not;
// - it uses Huffman and quantisation tables the file never defined, reading what was in their
//   memory: with another picture's Huffman table, offsets far outside the arrays.
// The walk follows the decoder's own reading: fill bytes before markers, segments skipped by
// their length, tables read while the segment's length lasts, zeros past the end. A progressive
// scan uses only the Huffman tables it decodes with: DC scans the DC table (none when refining),
// the others the AC table. Returns why the file is refused, or nullptr.
const char* jpegTableFault(std::string_view b) {
    const size_t n = b.size();
    auto at = [&](size_t i) { return i < n ? static_cast<unsigned>(static_cast<unsigned char>(b[i])) : 0u; };
    size_t i = 0;
    if (at(i) != 0xFF) return nullptr;  // not a JPEG: nothing to check
    while (i < n && at(i) == 0xFF) ++i;
    if (at(i) != 0xD8) return nullptr;
    ++i;
    bool huffman[2][4] = {};  // [DC, AC][table]
    bool quantisation[4] = {};
    unsigned componentQuantisation[256];  // by component id, from the frame header; 4 = none
    std::fill(std::begin(componentQuantisation), std::end(componentQuantisation), 4u);
    bool progressive = false;
    while (i < n) {
        if (at(i) != 0xFF) {  // entropy-coded data
            ++i;
            continue;
        }
        while (i < n && at(i) == 0xFF) ++i;
        const unsigned marker = at(i++);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) continue;  // no length
        const size_t length = at(i) << 8 | at(i + 1);
        const size_t end = i + length;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {  // the frames the decoder reads
            progressive = marker == 0xC2;
            std::fill(std::begin(componentQuantisation), std::end(componentQuantisation), 4u);
            const size_t components = at(i + 7);
            for (size_t c = 0; c < components; ++c) {  // a repeated id: the decoder finds the first
                unsigned& table = componentQuantisation[at(i + 8 + 3 * c)];
                if (table == 4) table = std::min(at(i + 10 + 3 * c), 4u);
            }
        }
        if (marker == 0xDB) {
            for (size_t q = i + 2; q < end && q < n;) {
                const unsigned precision = at(q) >> 4, table = at(q) & 15;
                if (table < 4) quantisation[table] = true;  // other ids: the decoder refuses them
                q += 1 + (precision ? 128 : 64);
            }
        }
        if (marker == 0xC4) {
            long left = long(length) - 2;
            for (size_t q = i + 2; left > 0 && q < n;) {
                long codes = 0;
                for (size_t k = 1; k <= 16; ++k) codes += at(q + k);
                if (codes > 256) return "corrupt JPEG Huffman table";
                const unsigned kind = at(q) >> 4, table = at(q) & 15;
                if (kind < 2 && table < 4) huffman[kind][table] = true;
                q += 17 + size_t(codes);
                left -= 17 + codes;
            }
        }
        if (marker == 0xDA) {
            const size_t components = at(i + 2);
            const size_t after = i + 3 + 2 * components;
            const unsigned spectralStart = at(after), approximationHigh = at(after + 2) >> 4;
            const bool usesDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
            const bool usesAc = !progressive || spectralStart != 0;
            for (size_t c = 0; c < components; ++c) {
                const unsigned tables = at(i + 4 + 2 * c), dc = tables >> 4, ac = tables & 15;
                if ((usesDc && dc < 4 && !huffman[0][dc]) || (usesAc && ac < 4 && !huffman[1][ac]))
                    return "corrupt JPEG: a scan uses an undefined Huffman table";
                const unsigned q = componentQuantisation[at(i + 3 + 2 * c)];
                if (q < 4 && !quantisation[q]) return "corrupt JPEG: a scan uses an undefined quantisation table";
            }
        }
        i += length < 2 ? 2 : length;
    }
    return nullptr;
}

}  // namespace

ImageResult decodeImage(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.size() > limits.maxBytes || bytes.size() > size_t(INT_MAX))
        return ImageResult::failure(FetchError::TooLarge, std::to_string(bytes.size()) + " bytes");
    if (bytes.empty()) return ImageResult::failure(FetchError::NotAnImage, "empty");

    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = int(bytes.size());
    if (const char* fault = jpegTableFault(bytes)) return ImageResult::failure(FetchError::NotAnImage, fault);
    // Reading the header needs little; decoding at most a few buffers of the whole picture
    // (8 bytes a pixel for 16-bit RGBA, doubled while inflating) or of the file.
    std::optional<AllocationCap> cap(std::in_place, std::size_t(1) << 20);
    int w = 0, h = 0, channels = 0;
    // Header first: the claimed size decides whether we allocate at all. A claim past the
    // decoder's own ceiling fails here too, and reads as undecodable.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        const char* why = stbi_failure_reason();
        return ImageResult::failure(FetchError::NotAnImage, why && *why ? why : "unknown format");
    }
    const int maxW = limits.maxWidth < STBI_MAX_DIMENSIONS ? limits.maxWidth : STBI_MAX_DIMENSIONS;
    const int maxH = limits.maxHeight < STBI_MAX_DIMENSIONS ? limits.maxHeight : STBI_MAX_DIMENSIONS;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (w <= 0 || h <= 0) return ImageResult::failure(FetchError::NotAnImage, "empty picture " + size);
    if (w > maxW || h > maxH || std::int64_t(w) * h > limits.maxPixels)
        return ImageResult::failure(FetchError::ImageTooLarge, size);

    cap.reset();
    cap.emplace(2 * (std::size_t(w) * std::size_t(h) * 8 + std::size_t(h) * 16) + 2 * bytes.size() + (std::size_t(1) << 20));
    int dw = 0, dh = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, len, &dw, &dh, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        return ImageResult::failure(FetchError::NotAnImage, why && *why ? why : "corrupt");
    }
    // The header and the body are parsed separately; never trust that they agree.
    if (dw != w || dh != h) {
        stbi_image_free(pixels);
        return ImageResult::failure(FetchError::NotAnImage, "header says " + size + ", data differs");
    }
    ImageResult r;
    r.image.width = w;
    r.image.height = h;
    r.image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return r;
}

}  // namespace engine
