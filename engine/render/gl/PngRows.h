#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::gl {

// A PNG (RGBA8) encoded as its rows arrive, top to bottom, so that a picture is never held
// whole: a screenshot can be read from the framebuffer a band at a time. Each row but the
// first is filtered "up" (rendered frames change little from row to row) and the stream is
// deflated at zlib's fastest level, as a tool's picture needs no more.
class PngRows {
public:
    PngRows(int width, int height);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // One row of width × 4 bytes. False once the picture has all its rows or deflate failed.
    bool add(const std::uint8_t* rgba);
    // The whole file; nothing if a row is missing, too many came or deflate failed.
    std::optional<std::string> finish();

private:
    struct Stream;
    int width_, height_, rows_ = 0;
    bool failed_ = false;
    std::vector<std::uint8_t> previous_, line_;
    std::string file_;
    std::size_t idatStart_ = 0;
    Stream* stream_;
    bool deflateInto(int flush);
};

}  // namespace engine::gl
