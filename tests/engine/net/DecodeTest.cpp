// Decoding hostile bytes: only PNG and JPEG, claimed sizes checked before any allocation.
#include <gtest/gtest.h>

#include "TestImages.h"
#include "engine/net/ImageDecoder.h"

using namespace engine;
using nettest::makePng;

namespace {

// A real PNG whose header claims another size (stb does not check chunk CRCs).
std::string withClaimedSize(std::string png, std::uint32_t w, std::uint32_t h) {
    // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so width sits at offset 16 and height at 20, both big-endian. A width of 5000 (0x1388)
    // writes 00 00 13 88. The string must already hold at least 24 bytes.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(w >> (24 - 8 * i));
        png[20 + i] = char(h >> (24 - 8 * i));
    }
    return png;
}

struct Case {
    const char* name;
    std::string bytes;
    FetchError expected;
    ImageLimits limits = {};
};

// The other limits keep their defaults, so only the pixel count can make the case fail.
ImageLimits pixelsCappedAt(std::int64_t n) {
    ImageLimits l;
    l.maxPixels = n;
    return l;
}

ImageLimits bytesCappedAt(std::size_t n) {
    ImageLimits l;
    l.maxBytes = n;
    return l;
}

}  // namespace

TEST(Decode, PngComesOutAsRgbaRowsTopToBottom) {
    ImageResult r = decodeImage(makePng(5, 3));
    ASSERT_TRUE(r.ok()) << r.reason;
    ASSERT_EQ(r.image.width, 5);
    ASSERT_EQ(r.image.height, 3);
    ASSERT_EQ(r.image.rgba.size(), 5u * 3u * 4u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* p = &r.image.rgba[size_t(y * 5 + x) * 4];
            // Packs red into the top byte just as pixelAt does, so swapped channels or flipped
            // rows show up as a mismatch. Pixel (1, 2) is 40, 80, 200, 254, or 0x2850C8FE.
            std::uint32_t v = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
            EXPECT_EQ(v, nettest::pixelAt(x, y)) << x << "," << y;
        }
}

TEST(Decode, JpegDecodesToItsSize) {
    ImageResult r = decodeImage(nettest::makeJpeg(16, 8));
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.image.width, 16);
    EXPECT_EQ(r.image.height, 8);
    EXPECT_EQ(r.image.rgba.size(), 16u * 8u * 4u);
    EXPECT_EQ(r.image.rgba[3], 255) << "a JPEG is opaque";
}

TEST(Decode, RefusesWhatIsNotASafePngOrJpeg) {
    const std::string png = makePng(8, 8);
    // The two capped cases sit one step past their limit: 40 * 30 - 1 allows 1199 pixels for a
    // picture of 1200, and png.size() - 1 is one byte short of the input.
    const Case cases[] = {
        {"empty", "", FetchError::NotAnImage},
        {"text", "<html>not a picture</html>", FetchError::NotAnImage},
        {"bmp, a format we do not serve", nettest::makeBmp(4, 4), FetchError::NotAnImage},
        {"png signature only", png.substr(0, 8), FetchError::NotAnImage},
        {"truncated png", png.substr(0, png.size() / 2), FetchError::NotAnImage},
        {"truncated jpeg header", nettest::makeJpeg(8, 8).substr(0, 20), FetchError::NotAnImage},
        {"header claims more rows than the data holds", withClaimedSize(png, 8, 4000), FetchError::NotAnImage},
        {"wider than allowed", makePng(4097, 1), FetchError::ImageTooLarge},
        {"taller than allowed", makePng(1, 4097), FetchError::ImageTooLarge},
        {"claims a size past the decoder's ceiling", withClaimedSize(png, 100000, 100000), FetchError::NotAnImage},
        {"claims a size past our limit", withClaimedSize(png, 5000, 8), FetchError::ImageTooLarge},
        {"claims zero width", withClaimedSize(png, 0, 8), FetchError::NotAnImage},
        {"more pixels than allowed", makePng(40, 30), FetchError::ImageTooLarge, pixelsCappedAt(40 * 30 - 1)},
        {"more bytes than allowed", png, FetchError::TooLarge, bytesCappedAt(png.size() - 1)},
    };
    for (const Case& c : cases) {
        ImageResult r = decodeImage(c.bytes, c.limits);
        EXPECT_EQ(r.error, c.expected) << c.name << ": got " << toText(r.error) << " (" << r.reason << ")";
        // A refusal must not leave a half-filled picture that a caller could show by mistake.
        EXPECT_TRUE(r.image.rgba.empty()) << c.name;
        EXPECT_FALSE(r.reason.empty()) << c.name << ": a failure says why";
    }
}

TEST(Decode, ExactlyAtEveryLimitStillDecodes) {
    ImageLimits l;
    // The picture meets all four limits exactly (40 wide, 30 high, 1200 pixels, its own byte
    // count), so each comparison has to be inclusive. Together with the one-less cases above, this
    // pins the pixel and byte boundaries from both sides.
    l.maxWidth = 40;
    l.maxHeight = 30;
    l.maxPixels = 40 * 30;
    const std::string png = makePng(40, 30);
    l.maxBytes = png.size();
    EXPECT_TRUE(decodeImage(png, l).ok());
}
