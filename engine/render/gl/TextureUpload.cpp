#include "engine/render/gl/TextureUpload.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::gl {

namespace {

// The next smaller mipmap level of a w × h RGBA8 picture: each pixel the mean of the (up to)
// 2 × 2 it covers; an odd last row or column folds into its neighbour's mean.
void halve(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& out) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    out.assign(size_t(nw) * size_t(nh) * 4, 0);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return unsigned(src[(size_t(py) * size_t(w) + size_t(px)) * 4 + size_t(c)]); };
                out[(size_t(y) * size_t(nw) + size_t(x)) * 4 + size_t(c)] =
                    std::uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        }
}

}  // namespace

GLuint uploadTexture(Api& gl, int w, int h, const std::uint8_t* rgba, bool repeat) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (repeat) {
        // The smaller levels are made here rather than by glGenerateMipmap: a software
        // rasteriser makes them with draws whose shaders it compiles first, which cost the
        // level's first frame about 150 ms; a box filter on the CPU takes well under one.
        std::vector<std::uint8_t> level(rgba, rgba + size_t(w) * size_t(h) * 4), next;
        for (int i = 1; w > 1 || h > 1; ++i) {
            halve(level, w, h, next);
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
            gl.TexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
            level.swap(next);
        }
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

GLuint uploadPicture(Engine& engine, Api& gl, const TexturePtr& picture, bool repeat) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return 0;
    TexturePtr source = Resources::with(engine, [&](Resources& r) { return r.withPixels(picture); });
    if (!source || source->pixels.size() != size_t(picture->width) * size_t(picture->height) * 4) return 0;
    GLuint id = uploadTexture(gl, picture->width, picture->height, source->pixels.data(), repeat);
    picture->releasePixels();
    return id;
}

}  // namespace engine::gl
