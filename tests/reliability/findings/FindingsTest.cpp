// Faults the fuzz targets found, each kept as the smallest input that showed it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestImages.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/net/ImageDecoder.h"

namespace {

engine::EngineConfig configWith(const std::string& folder) {
    engine::EngineConfig c;
    c.contentDir = folder;
    return c;
}

// A number past the range of a double is not a parse error to the JSON reader but an
// out-of-range one; it must still end as a refused scene, not escape the loader.
TEST(Findings, SceneWithANumberTooLargeIsRefusedNotThrownThrough) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    char pattern[] = "/tmp/grimby-findings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::ofstream(folder + "/huge.json") << R"([{"name": "A", "layer": 5e843}])";

    engine::Engine e(types, configWith(folder));
    for (const char* text : {"5e843", R"([{"name": "A", "layer": 5e843}])", "[1e400, -1e400]"})
        EXPECT_THROW(engine::SceneLoader(e).readText(text, "huge.json"), engine::SceneError) << text;

    e.setBuildList({"huge.json"});
    engine::LogCapture lines(e.log());
    EXPECT_FALSE(e.loadSceneNow(0));
    EXPECT_TRUE(lines.contains("scene refused")) << "the bad file is logged";
    std::filesystem::remove_all(folder);
}

// A DHT segment whose 16 counts add up to more than 256 codes: the decoder would write past
// its tables. Here the extra table is one the picture never uses, so the picture would even
// decode; it is refused as corrupt instead, while a legal extra table changes nothing.
std::string withExtraHuffmanTable(const std::string& jpeg, int codes15, int codes16) {
    const int codes = codes15 + codes16;
    const int length = 2 + 17 + codes;
    std::string dht = {char(0xFF), char(0xC4), char(length >> 8), char(length & 0xFF), char(0x13)};
    for (int i = 0; i < 14; ++i) dht += '\0';
    dht += char(codes15);
    dht += char(codes16);
    for (int i = 0; i < codes; ++i) dht += char(i & 0xFF);
    return jpeg.substr(0, 2) + dht + jpeg.substr(2);
}

TEST(Findings, JpegWithMoreThan256HuffmanCodesIsRefused) {
    const std::string jpeg = nettest::makeJpeg(8, 8);
    ASSERT_TRUE(engine::decodeImage(jpeg).ok());
    EXPECT_TRUE(engine::decodeImage(withExtraHuffmanTable(jpeg, 2, 254)).ok()) << "256 codes are legal";

    const engine::ImageResult r = engine::decodeImage(withExtraHuffmanTable(jpeg, 2, 255));
    EXPECT_EQ(r.error, engine::FetchError::NotAnImage);
    EXPECT_NE(r.reason.find("Huffman"), std::string::npos) << r.reason;
    EXPECT_TRUE(r.image.rgba.empty());

    // The same fault in the few bytes the fuzzer found, where the counts run past the end.
    const unsigned char found[] = {0xff, 0xff, 0xd8, 0xff, 0xc4, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0xe4, 0xf7};
    EXPECT_EQ(engine::decodeImage(std::string(reinterpret_cast<const char*>(found), sizeof found)).error,
              engine::FetchError::NotAnImage);
}

// The decoder gives an empty reason for some broken PNG data; the log line must still say why.
TEST(Findings, BrokenPngIsRefusedWithAReason) {
    const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x00, 0x36, 0x88, 0x49,
        0xd6, 0x00, 0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x5e, 0x63, 0x60, 0x60, 0x38, 0xf1,
        0x5f, 0x69, 0x0e, 0x48, 0xfc, 0xb3, 0x61, 0x38, 0xf1, 0x97, 0x21, 0x8a, 0xe1, 0xc4, 0x9f, 0x0a,
        0x06, 0x00, 0x51, 0xa8, 0x08, 0x43, 0xfc, 0xeb, 0x13, 0xbf, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const engine::ImageResult r = engine::decodeImage(std::string(reinterpret_cast<const char*>(png), sizeof png));
    EXPECT_EQ(r.error, engine::FetchError::NotAnImage);
    EXPECT_FALSE(r.reason.empty());
}

}  // namespace
