#pragma once
// A decoded picture and the outcome of fetching one. Plain data: safe to hand between threads.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Rows top to bottom, four bytes a pixel (red, green, blue, alpha).
struct DecodedImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<std::uint8_t> rgba;
};

enum class FetchError {
    None,
    RefusedAddress,  // not http or https (also after a redirect), or not a well-formed address
    HttpStatus,      // the server answered 400 or above; the status is in httpStatus
    TimedOut,        // connect, total or low-speed time-out
    TooLarge,        // the body went over the byte cap
    TooManyRedirects,
    Network,         // name lookup, connection, TLS or any other transfer failure
    NotAnImage,      // not a PNG or JPEG that decodes
    ImageTooLarge,   // decodable, but wider, taller or with more pixels than allowed
    FileMissing,     // loadFile: no readable regular file at that path
};

const char* toText(FetchError e);

struct ImageResult {
    FetchError error = FetchError::None;
    int httpStatus = 0;    // last HTTP status seen, 0 when none
    std::string reason;    // human-readable detail of a failure, for the log
    DecodedImage image;    // filled only on success

    bool ok() const { return error == FetchError::None; }
    static ImageResult failure(FetchError e, std::string why, int status = 0) {
        ImageResult r;
        r.error = e;
        r.reason = std::move(why);
        r.httpStatus = status;
        return r;
    }
};

// What a picture may cost before it is decoded. A hostile file can claim any size in a few
// bytes of header, so the claim is checked before a single pixel is allocated.
struct ImageLimits {
    int maxWidth = 4096;                      // pixels
    int maxHeight = 4096;                     // pixels
    std::int64_t maxPixels = 4096LL * 2048;   // width × height; 32 MiB of RGBA
    std::size_t maxBytes = 8u << 20;          // encoded size, bytes
};

}  // namespace engine
