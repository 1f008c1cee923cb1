// The one copy of stb_image in engine/ui: PNG only, from memory only, with internal linkage
// so that other modules may keep their own copy.
#include <climits>
#include <string>
#include <string_view>

#include "engine/ui/Resources.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The same limit as kMaxTextureSide, enforced inside stb_image; raising only one of them leaves
// the other in force.
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// The checks both readers make: a PNG signature and a header of a size the game takes.
bool checkHeader(std::string_view bytes, int& w, int& h, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // stb_image takes the length as an int, so the casts below rely on this test.
    if (bytes.size() > size_t(INT_MAX)) return fail("file too large");
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first because the 8-byte view would otherwise read past the end of a
    // short input.
    if (bytes.size() < 8 || std::string_view(bytes.data(), 8) != std::string_view(reinterpret_cast<const char*>(kSignature), 8))
        return fail("not a PNG file");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int n = 0;
    // Reads the header without decoding pixels, which is why the first bytes of a file are enough
    // for readPngSize.
    if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &n))
        return fail(std::string("corrupt PNG header: ") + stbi_failure_reason());
    // The limit is inclusive: a side of 8192 passes, 8193 is refused.
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide)
        return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is beyond " +
                    std::to_string(kMaxTextureSide) + " on a side");
    return true;
}

}  // namespace

// The result has a size but no pixels, and its path is left for the caller to set.
TexturePtr readPngSize(std::string_view start, const std::string& name, std::string* error) {
    int w = 0, h = 0;
    if (!checkHeader(start, w, h, error)) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    return t;
}

TexturePtr decodePng(std::string_view bytes, const std::string& name, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return TexturePtr{};
    };
    int w = 0, h = 0, n = 0;
    // Refuses an oversized picture before any memory is taken for its pixels.
    if (!checkHeader(bytes, w, h, error)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The final 4 asks for RGBA whatever channels the file has; n receives the file's own channel
    // count and is not used to size the copy.
    stbi_uc* px = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &n, 4);
    if (!px) return fail(std::string("corrupt PNG data: ") + stbi_failure_reason());
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    // A 2 x 3 picture copies 24 bytes. The buffer belongs to stb_image, so it is freed once the
    // vector has its own copy.
    t->pixels.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return t;
}

}  // namespace engine
