// Pictures written row by row: the same file, byte for byte, as the whole-picture writer the
// tools used before (stb's PNG writer, "up" filter, zlib at its fastest level), so committed
// pictures and their comparisons stay valid; and a screenshot read in bands is the frame.
#include "RenderFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <zlib.h>

#include "engine/render/gl/PngRows.h"

namespace {
// Has the shape of stb's compressor hook. compressBound gives the worst-case size, so compress2
// has room for any input, and the buffer comes from malloc because stb releases it with free. The
// last argument, stb's quality, is ignored in favour of the fixed level.
unsigned char* referenceDeflate(unsigned char* data, int length, int* outLength, int) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = int(size);
    return out;
}
}  // namespace
// Has to stand before the include, or stb compiles in its own compressor and the bytes differ.
#define STBIW_ZLIB_COMPRESS referenceDeflate
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using engine::gl::PngRows;

namespace {

std::string reference(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::string out;
    // A global of stb's. Left alone, stb picks a filter for each row by its own estimate.
    stbi_write_force_png_filter = 2;
    stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), size_t(n)); },
                           &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::optional<std::string> rowByRow(int w, int h, const std::vector<std::uint8_t>& rgba) {
    PngRows png(w, h);
    for (int y = 0; y < h; ++y) EXPECT_TRUE(png.add(rgba.data() + size_t(y) * size_t(w) * 4));
    return png.finish();
}

// Smooth gradients (long matches) with noise in places (literals), so both kinds of block occur.
std::vector<std::uint8_t> picture(int w, int h, unsigned seed) {
    // In rows 3, 10, 17 and so on every byte is noise. Elsewhere the pixel at x = 2, y = 1 has 2 *
    // 3 + 1 + 40 = 47 in its second channel, and sums past 255 wrap.
    std::vector<std::uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        // Unsigned overflow wraps by definition, so a seed gives the same picture everywhere. The
        // noise is taken from bit 16 up, as the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        const size_t x = (i / 4) % size_t(w), y = (i / 4) / size_t(w);
        px[i] = (y % 7 == 3) ? std::uint8_t(seed >> 16) : std::uint8_t(x * 3 + y + i % 4 * 40);
    }
    return px;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(PngRows, WritesTheWholePictureWritersBytes) {
    struct Case { int w, h; };
    // The largest case is over 900,000 bytes, far beyond deflate's 32 KB window, so state must
    // carry correctly across many rows.
    for (Case c : {Case{1, 1}, Case{3, 5}, Case{17, 33}, Case{640, 360}}) {
        const auto px = picture(c.w, c.h, unsigned(c.w * 31 + c.h));
        auto bytes = rowByRow(c.w, c.h, px);
        ASSERT_TRUE(bytes) << c.w << " x " << c.h;
        // A plain EXPECT_TRUE, so that a mismatch does not print both binary files.
        EXPECT_TRUE(*bytes == reference(c.w, c.h, px)) << c.w << " x " << c.h;
    }
}

TEST(PngRows, RefusesAPictureWithoutAllItsRows) {
    const auto px = picture(4, 3, 1);
    PngRows tooFew(4, 3);
    EXPECT_TRUE(tooFew.add(px.data()));
    EXPECT_FALSE(tooFew.finish());

    PngRows tooMany(4, 1);
    EXPECT_TRUE(tooMany.add(px.data()));
    // The pointer is good, as a row is 16 bytes and px holds three: it is the row count that
    // refuses.
    EXPECT_FALSE(tooMany.add(px.data() + 16));

    PngRows empty(0, 3);
    EXPECT_FALSE(empty.add(px.data()));
    EXPECT_FALSE(empty.finish());
}

// The band read from the bottom-up framebuffer must land top-down, whole bands and a last
// short one alike.
TEST(Screenshot, IsTheFrameReadInBands) {
    GlContext& ctx = GlContext::get(false);
    REQUIRE_GL(ctx);
    RenderWorld w;
    w.load(R"([
      {"name": "Camera", "transform": {"position": [0, 1, -3]}, "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Sun", "components": [{"type": "Light", "kind": "directional", "intensity": 1}]},
      {"name": "Box", "transform": {"position": [0.4, 0.8, 0], "rotation": [20, 30, 0]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"texture": "textures/wall.png"}}]}])");
    ctx.window().makeCurrent();
    const int fw = ctx.window().width(), fh = ctx.window().height();
    // The renderer is made here, not through draw(), because it must outlive the frame for
    // writeScreenshot to read it again.
    engine::gl::Renderer r(*w.e);
    std::string why;
    ASSERT_TRUE(r.init(&engine::platform::Window::procAddress, false, &why)) << why;
    w.e->runFrame(1.0 / 60);
    r.drawFrame(fw, fh);
    const auto px = r.readPixels(fw, fh);
    const std::string dir = ::testing::TempDir() + "/shot" + std::to_string(getpid());
    // At a height of 96, bands of 7 leave a last one of 5 rows, 32 divides evenly, and the last
    // case asks for more rows than there are.
    for (int band : {1, 7, 32, fh + 5}) {
        const std::string path = dir + "_" + std::to_string(band) + ".png";
        ASSERT_TRUE(r.writeScreenshot(path, fw, fh, band)) << band;
        EXPECT_TRUE(readAll(path) == reference(fw, fh, px)) << "band of " << band << " rows";
        std::remove(path.c_str());
    }
    EXPECT_FALSE(r.writeScreenshot(dir + "/missing/folder.png", fw, fh));
}
