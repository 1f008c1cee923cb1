// Faults the fuzz targets found, each kept as the smallest input that showed it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Children nested thousands deep overflowed the stack while reading; a scene is refused past
// 100 levels, and 100 still load.
std::string nested(int levels) {
    std::string text = "[";
    for (int i = 0; i < levels; ++i) text += R"({"children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]";
}

TEST(Findings, DeeplyNestedSceneIsRefusedNotAStackOverflow) {
    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::Engine e(types);
    EXPECT_EQ(engine::SceneLoader(e).readText(nested(100), "deep.json").objects.size(), 100u);
    for (int levels : {101, 100000}) {
        try {
            engine::SceneLoader(e).readText(nested(levels), "deep.json");
            ADD_FAILURE() << levels << " levels accepted";
        } catch (const engine::SceneError& err) {
            EXPECT_NE(err.expected.find("at most 100 levels"), std::string::npos) << err.what();
        }
    }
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

// The decoder used Huffman and quantisation tables the file never defined, reading what the
// previous picture left in their memory: with another picture's Huffman table, offsets far
// outside the arrays. Such a file is refused, whatever was decoded before it.
// `withoutTable` drops one table, by its id byte, from the picture's DHT (0xC4) or DQT (0xDB) segment.
std::string withoutTable(const std::string& jpeg, unsigned char segmentMarker, unsigned char table) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(jpeg[k]); };
    std::string out = jpeg.substr(0, 2);
    for (std::size_t i = 2; i + 4 <= jpeg.size();) {
        const std::size_t length = std::size_t(at(i + 2)) << 8 | at(i + 3);
        if (at(i + 1) == 0xDA) return out + jpeg.substr(i);  // the scan runs to the end
        std::string segment = jpeg.substr(i, 2 + length);
        if (at(i + 1) == segmentMarker) {
            std::string kept;
            for (std::size_t q = i + 4; q < i + 2 + length;) {
                std::size_t size = 1 + ((at(q) >> 4) ? 128 : 64);  // a quantisation table
                if (segmentMarker == 0xC4) {
                    size = 17;
                    for (std::size_t k = 1; k <= 16; ++k) size += at(q + k);
                }
                if (at(q) != table) kept += jpeg.substr(q, size);
                q += size;
            }
            const std::size_t n = kept.size() + 2;
            segment = std::string{char(0xFF), char(segmentMarker), char(n >> 8), char(n & 0xFF)} + kept;
        }
        out += segment;
        i += 2 + length;
    }
    return out;
}

TEST(Findings, JpegScanUsingAnUndefinedTableIsRefused) {
    const std::string whole = nettest::makeJpeg(16, 16);
    ASSERT_TRUE(engine::decodeImage(whole).ok());
    struct Case {
        unsigned char segment, table;
        const char* reason;
    };
    const Case cases[] = {
        {0xC4, 0x00, "undefined Huffman table"},  // DC 0
        {0xC4, 0x10, "undefined Huffman table"},  // AC 0
        {0xC4, 0x01, "undefined Huffman table"},  // DC 1
        {0xC4, 0x11, "undefined Huffman table"},  // AC 1
        {0xDB, 0x00, "undefined quantisation table"},
        {0xDB, 0x01, "undefined quantisation table"},
    };
    for (const Case& c : cases) {
        const std::string lacking = withoutTable(whole, c.segment, c.table);
        ASSERT_LT(lacking.size(), whole.size()) << int(c.table);
        const engine::ImageResult r = engine::decodeImage(lacking);
        EXPECT_EQ(r.error, engine::FetchError::NotAnImage) << int(c.table);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << int(c.table) << ": " << r.reason;
        EXPECT_TRUE(engine::decodeImage(whole).ok()) << "the whole picture still decodes after it";
    }

    // A progressive picture's first scan names an AC table it has not defined yet, and needs none.
    std::ifstream seed(std::string(GRIMBY_IMAGE_SEEDS) + "/progressive16x8.jpg", std::ios::binary);
    const std::string progressive((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(progressive.empty());
    const engine::ImageResult p = engine::decodeImage(progressive);
    EXPECT_TRUE(p.ok()) << p.reason;
    EXPECT_EQ(p.image.width, 16);
    EXPECT_EQ(p.image.height, 8);
}

// A well-formed JPEG with extreme values: a 16-bit quantiser of 65535 and two blocks whose DC
// differences of 32767 add up to 65534, whose product overflows an int in the decoder. It must
// decode to something, not be undefined. gcc's sanitizer does not see this overflow; clang's
// does, in the image fuzz target, whose seeds hold these same bytes (dc-overflow16x8.jpg).
std::string segment(unsigned char marker, const std::string& body) {
    const std::size_t n = body.size() + 2;
    return std::string{char(0xFF), char(marker), char(n >> 8), char(n & 0xFF)} + body;
}

std::string jpegWithDcOverflow() {
    std::string quantiser(1, char(0x10));  // 16-bit table 0
    for (int i = 0; i < 64; ++i) quantiser += "\xff\xff";
    const std::string frame = {8, 0, 8, 0, 16, 1, 1, 0x11, 0};  // 16 x 8, one component, table 0
    std::string tables = {0x00, 1};  // DC table 0: one code of length 1, for category 15
    tables += std::string(15, '\0') + char(15);
    tables += std::string{0x10, 1} + std::string(15, '\0') + char(0);  // AC table 0: only end-of-block
    const std::string scan = {1, 1, 0x00, 0, 63, 0};
    // Each block: DC code "0", 15 one-bits (+32767), end-of-block "0"; then one-bits to the byte.
    const std::string block = "0" + std::string(15, '1') + "0";
    std::string bits = block + block;
    bits.append((8 - bits.size() % 8) % 8, '1');
    std::string data;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        const int byte = std::stoi(bits.substr(i, 8), nullptr, 2);
        data += char(byte);
        if (byte == 0xFF) data += '\0';  // byte stuffing
    }
    return std::string{char(0xFF), char(0xD8)} + segment(0xDB, quantiser) + segment(0xC0, frame) +
           segment(0xC4, tables) + segment(0xDA, scan) + data + std::string{char(0xFF), char(0xD9)};
}

TEST(Findings, JpegWhoseDcSumOverflowsAnIntStillDecodes) {
    const engine::ImageResult r = engine::decodeImage(jpegWithDcOverflow());
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.image.width, 16);
    EXPECT_EQ(r.image.height, 8);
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

// The decoder sizes buffers from lengths the file declares: a data chunk claiming 2 GB in a
// few bytes, or a compressed stream that inflates a thousandfold. Neither may make it reserve
// more than the small picture they describe could cost.
long long peakVirtualKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmPeak:", 0) == 0) return std::stoll(line.substr(7));
    return -1;
}

std::string bigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string pngChunk(const std::string& type, const std::string& data, std::uint32_t declared) {
    const std::string body = type + data;
    const auto crc = std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return bigEndian(declared) + body + bigEndian(crc);
}

std::string png4x4(const std::string& idat, std::uint32_t declaredIdat) {
    const std::string header = bigEndian(4) + bigEndian(4) + std::string{8, 6, 0, 0, 0};  // 8-bit RGBA
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header, 13) + pngChunk("IDAT", idat, declaredIdat) +
           pngChunk("IEND", "", 0);
}

std::string deflatedZeros(std::size_t n) {
    z_stream z{};
    deflateInit(&z, 9);
    std::string out, zeros(1 << 16, '\0'), buffer(1 << 16, '\0');
    for (std::size_t left = n; left > 0 || z.avail_in > 0;) {
        const bool last = left <= zeros.size();
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(last ? left : zeros.size());
        left -= z.avail_in;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer.data(), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (last) break;
    }
    deflateEnd(&z);
    return out;
}

TEST(Findings, DeclaredLengthsCannotMakeTheDecoderReserveGigabytes) {
    const std::string idat = deflatedZeros(4 * 4 * 4 + 4);
    ASSERT_TRUE(engine::decodeImage(png4x4(idat, std::uint32_t(idat.size()))).ok()) << "the honest picture decodes";

    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string bomb = deflatedZeros(std::size_t(96) << 20);
    const std::vector<Case> cases = {
        {"data chunk declaring 2 GB", png4x4(idat, 0x7FFFFF00u)},
        {"4x4 picture inflating to 96 MB", png4x4(bomb, std::uint32_t(bomb.size()))},
    };
    for (const Case& c : cases) {
        const long long before = peakVirtualKb();
        const engine::ImageResult r = engine::decodeImage(c.bytes);
        const long long grown = peakVirtualKb() - before;
        EXPECT_EQ(r.error, engine::FetchError::NotAnImage) << c.what;
        EXPECT_LT(grown, 32 * 1024) << c.what << ": the process reserved " << grown / 1024 << " MB more";
    }
    EXPECT_TRUE(engine::decodeImage(nettest::makePng(2048, 1024)).ok()) << "a large honest picture still fits";
}

}  // namespace
