/*
 * Decodes an Ogg Vorbis file held in memory into a clip of interleaved 16-bit samples. The header
 * is checked first, then the stream's format, and then blocks are appended until the stream ends
 * or proves too long. Every refusal returns null through one lambda, which also hands over the
 * reason if the caller asked for it.
 */
#include <climits>
#include <memory>

#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace engine {

AudioClipPtr decodeOgg(std::string_view bytes, const std::string& name, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return AudioClipPtr{};
    };
    if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") return fail("not an Ogg file");
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > std::size_t(INT_MAX)) return fail("file too large");
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                           &err, nullptr);
    if (!v) return fail("not a readable Ogg Vorbis stream (decoder error " + std::to_string(err) + ")");
    // Closes the decoder on every return from here on, the refusals included.
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> guard(v, stb_vorbis_close);
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > 8 || info.sample_rate < 1000 || info.sample_rate > 384000)
        return fail("unsupported stream (" + std::to_string(info.channels) + " channels at " +
                    std::to_string(info.sample_rate) + " Hz)");
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = int(info.sample_rate);
    c->channels = info.channels;
    // The stated length is only a hint (a damaged file can claim anything); decode in blocks
    // and stop at the length cap.
    const std::size_t cap = std::size_t(kMaxClipSeconds * info.sample_rate) * std::size_t(info.channels);
    short block[4096];
    // Rounded down to whole frames: with 6 channels, 4096 / 6 is 682, giving 4092 shorts. The
    // decoder is told the room in shorts but answers in frames per channel, hence the
    // multiplication when appending.
    const int perBlock = (4096 / info.channels) * info.channels;
    for (;;) {
        int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, block, perBlock);
        if (frames <= 0) break;
        c->samples.insert(c->samples.end(), block, block + std::size_t(frames) * std::size_t(info.channels));
        // Tested after appending, so memory overshoots the cap by one block at most. A clip that
        // is too long is refused whole, not cut short.
        if (c->samples.size() > cap) return fail("longer than " + std::to_string(int(kMaxClipSeconds)) + " s");
    }
    if (c->samples.empty()) return fail("Ogg Vorbis stream without audio");
    return c;
}

}  // namespace engine
