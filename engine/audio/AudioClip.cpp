/*
 * Makes sound clips, either silent ones or ones decoded from a file held in memory. decodeAudio
 * looks at the leading bytes and hands the whole buffer to the WAVE or the Ogg decoder. decodeWav
 * first walks all chunks to find the format and the data, then checks the format, and only then
 * allocates and converts the samples. Every refusal goes through fail, which gives the reason and
 * a null clip.
 */
#include "engine/audio/AudioClip.h"

#include <bit>
#include <cstring>

namespace engine {

// Bad arguments are replaced rather than refused: a rate that is not positive becomes 44100, such
// a channel count becomes 1, and the length is held between 0 and kMaxClipSeconds.
std::shared_ptr<const AudioClip> AudioClip::silence(std::string name, double seconds, int sampleRate, int channels) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate > 0 ? sampleRate : 44100;
    c->channels = channels > 0 ? channels : 1;
    double s = seconds > 0 ? std::min(seconds, kMaxClipSeconds) : 0;
    // Adding 0.5 rounds to the nearest frame before the channels are multiplied in: 0.25 s at
    // 22050 is 5512.5 frames, so 5513, or 11026 samples in stereo.
    c->samples.assign(std::size_t(s * c->sampleRate + 0.5) * std::size_t(c->channels), 0);
    return c;
}

namespace {

// The top byte is made unsigned before the shift, since 128 or more shifted by 24 does not fit an
// int. The bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Callers may pass a null error when they do not want the reason.
AudioClipPtr fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

}  // namespace

// RIFF chunks are walked with every size checked against what is left, so a hostile or
// truncated header cannot make the reader step outside the buffer.
AudioClipPtr decodeWav(std::string_view bytes, const std::string& name, std::string* error) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF/WAVE file");
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // Each chunk has an 8-byte header, a four-letter tag and a size. Unknown tags are stepped
    // over, and fewer than 8 bytes left at the end are ignored.
    while (pos + 8 <= n) {
        const unsigned char* h = d + pos;
        std::size_t size = le32(h + 4);
        std::size_t body = pos + 8;
        // Compared with what is left rather than adding size to body, a sum that could wrap where
        // size_t has 32 bits.
        if (size > n - body) {
            if (std::memcmp(h, "data", 4) == 0) return fail(error, "truncated data chunk");
            return fail(error, "chunk runs past the end of the file");
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16) return fail(error, "format chunk too short");
            format = le16(d + body);
            channels = le16(d + body + 2);
            rate = le32(d + body + 4);
            bits = le16(d + body + 14);
            // The sub-format sits 24 bytes into the chunk, so it is read only when the longer form
            // is really there.
            if (format == 0xFFFE && size >= 40) format = le16(d + body + 24);  // extensible: sub-format
        } else if (std::memcmp(h, "data", 4) == 0) {
            data = d + body;
            dataSize = size;
        }
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    // Judged after the walk, so the format and data chunks may come in either order.
    if (!format) return fail(error, "no format chunk");
    if (!data) return fail(error, "no data chunk");
    if (format != 1) return fail(error, "not PCM (format " + std::to_string(format) + ")");
    if (bits != 16 && bits != 8) return fail(error, "unsupported sample size of " + std::to_string(bits) + " bits");
    if (channels < 1 || channels > 8) return fail(error, "unsupported channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 384000) return fail(error, "unsupported sample rate " + std::to_string(rate));
    // The checks above guarantee at least one channel and one byte per sample, so the divisor is
    // not zero. A partial last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    std::size_t bytesPerFrame = std::size_t(channels) * std::size_t(bits / 8);
    std::size_t frames = dataSize / bytesPerFrame;
    if (double(frames) / rate > kMaxClipSeconds) return fail(error, "longer than " + std::to_string(int(kMaxClipSeconds)) + " s");
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = int(rate);
    c->channels = channels;
    c->samples.resize(frames * std::size_t(channels));
    if (bits == 16 && std::endian::native == std::endian::little) {
        // The file's samples are already ours, byte for byte: a level's sounds are megabytes.
        std::memcpy(c->samples.data(), data, c->samples.size() * sizeof(std::int16_t));
    } else {
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (std::size_t i = 0; i < c->samples.size(); ++i)
            c->samples[i] = bits == 16 ? std::int16_t(le16(data + 2 * i)) : std::int16_t((int(data[i]) - 128) << 8);
    }
    return c;
}

AudioClipPtr decodeAudio(std::string_view bytes, const std::string& name, std::string* error) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decodeOgg(bytes, name, error);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF") return decodeWav(bytes, name, error);
    return fail(error, "neither a WAVE nor an Ogg file");
}

}  // namespace engine
