#include "engine/render/gl/PngRows.h"

#include <zlib.h>

namespace engine::gl {

struct PngRows::Stream {
    z_stream z{};
    bool open = false;
};

namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) s.push_back(char((v >> shift) & 0xff));
}

// A chunk's CRC covers its type and data, which sit in `s` from `from` on.
void closeChunk(std::string& s, std::size_t from) {
    const auto* p = reinterpret_cast<const Bytef*>(s.data() + from);
    put32(s, std::uint32_t(crc32(crc32(0, nullptr, 0), p, uInt(s.size() - from))));
}

}  // namespace

PngRows::PngRows(int width, int height) : width_(width), height_(height), stream_(new Stream) {
    if (width <= 0 || height <= 0 || width > (1 << 24) || height > (1 << 24) ||
        deflateInit(&stream_->z, Z_BEST_SPEED) != Z_OK) {
        failed_ = true;
        return;
    }
    stream_->open = true;
    const std::size_t row = std::size_t(width) * 4;
    previous_.assign(row, 0);
    line_.assign(row + 1, 0);
    file_.assign("\x89PNG\r\n\x1a\n", 8);
    put32(file_, 13);
    const std::size_t ihdr = file_.size();
    file_ += "IHDR";
    put32(file_, std::uint32_t(width));
    put32(file_, std::uint32_t(height));
    file_ += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace
    closeChunk(file_, ihdr);
    put32(file_, 0);  // the IDAT's length, known at the end
    idatStart_ = file_.size();
    file_ += "IDAT";
}

PngRows::~PngRows() {
    if (stream_->open) deflateEnd(&stream_->z);
    delete stream_;
}

bool PngRows::deflateInto(int flush) {
    z_stream& z = stream_->z;
    for (;;) {
        const std::size_t before = file_.size();
        const std::size_t room = 64 * 1024;
        file_.resize(before + room);
        z.next_out = reinterpret_cast<Bytef*>(file_.data() + before);
        z.avail_out = uInt(room);
        const int r = deflate(&z, flush);
        file_.resize(before + (room - z.avail_out));
        if (r == Z_STREAM_END) return true;
        if (r != Z_OK && (r != Z_BUF_ERROR || flush == Z_FINISH)) return false;
        // Done with this input once deflate leaves output room unused.
        if (flush != Z_FINISH && z.avail_in == 0 && z.avail_out != 0) return true;
    }
}

bool PngRows::add(const std::uint8_t* rgba) {
    if (failed_ || rows_ >= height_) return false;
    const std::size_t row = previous_.size();
    // Every row is marked "up"; the first has no row above it, so its bytes stay as they are.
    line_[0] = 2;
    for (std::size_t i = 0; i < row; ++i) line_[i + 1] = std::uint8_t(rgba[i] - (rows_ == 0 ? 0 : previous_[i]));
    previous_.assign(rgba, rgba + row);
    ++rows_;
    stream_->z.next_in = line_.data();
    stream_->z.avail_in = uInt(line_.size());
    if (!deflateInto(Z_NO_FLUSH)) failed_ = true;
    return !failed_;
}

std::optional<std::string> PngRows::finish() {
    if (failed_ || rows_ != height_) return std::nullopt;
    stream_->z.next_in = nullptr;
    stream_->z.avail_in = 0;
    if (!deflateInto(Z_FINISH)) return std::nullopt;
    const std::size_t dataLength = file_.size() - idatStart_ - 4;
    for (int k = 0; k < 4; ++k) file_[idatStart_ - 4 + std::size_t(k)] = char((dataLength >> (24 - 8 * k)) & 0xff);
    closeChunk(file_, idatStart_);
    put32(file_, 0);
    const std::size_t iend = file_.size();
    file_ += "IEND";
    closeChunk(file_, iend);
    failed_ = true;  // the picture is handed over; no more rows
    return std::move(file_);
}

}  // namespace engine::gl
