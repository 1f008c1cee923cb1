/*
 * Fills an RGBA buffer from the pixelAt formula and has stb_image_write encode it as PNG, JPEG or
 * BMP straight into a string. Tests can compare decoded pixels with pixelAt again, so encoder
 * input and expectation share one source. The writer is compiled in as static functions, which
 * keeps its symbols private to this unit.
 */
#include "TestImages.h"

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace nettest {

namespace {
std::vector<unsigned char> pixels(int w, int h) {
    std::vector<unsigned char> p(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = pixelAt(x, y);
            unsigned char* q = &p[(size_t(y) * size_t(w) + size_t(x)) * 4];
            q[0] = v >> 24, q[1] = v >> 16, q[2] = v >> 8, q[3] = v;
        }
    return p;
}
// stb may call this several times for one picture, so it appends and never replaces; ctx is the
// output string.
void append(void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
}
}  // namespace

std::uint32_t pixelAt(int x, int y) {
    // Values wrap at 256: x = 7 gives 280 & 255 = 24.
    return (std::uint32_t(x * 40 & 255) << 24) | (std::uint32_t(y * 40 & 255) << 16) | (200u << 8) |
           std::uint32_t((255 - x) & 255);
}

std::string makePng(int w, int h) {
    std::string out;
    auto p = pixels(w, h);
    // The last argument is the row stride in bytes: four per pixel, with no padding.
    stbi_write_png_to_func(append, &out, w, h, 4, p.data(), w * 4);
    return out;
}

std::string makeJpeg(int w, int h) {
    std::string out;
    auto p = pixels(w, h);
    stbi_write_jpg_to_func(append, &out, w, h, 4, p.data(), 90);
    return out;
}

std::string makeBmp(int w, int h) {
    std::string out;
    auto p = pixels(w, h);
    stbi_write_bmp_to_func(append, &out, w, h, 4, p.data());
    return out;
}

}  // namespace nettest
