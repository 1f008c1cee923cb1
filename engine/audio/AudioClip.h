#pragma once
// Decoded sound: 16-bit samples, interleaved by channel.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;  // frames per second
    int channels = 1;
    std::vector<std::int16_t> samples;  // frames × channels

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    // Seconds.
    double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }

    // A silent clip of that length, for tests and placeholders.
    static std::shared_ptr<const AudioClip> silence(std::string name, double seconds, int sampleRate = 44100,
                                                    int channels = 1);
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decoders of whole files in memory. Null with the reason in *error for anything they do
// not accept: RIFF/WAVE with 16-bit PCM (8-bit too), Ogg Vorbis.
AudioClipPtr decodeWav(std::string_view bytes, const std::string& name, std::string* error);
AudioClipPtr decodeOgg(std::string_view bytes, const std::string& name, std::string* error);
// By the file's leading bytes.
AudioClipPtr decodeAudio(std::string_view bytes, const std::string& name, std::string* error);

constexpr double kMaxClipSeconds = 600;  // longer files are refused rather than decoded

}  // namespace engine
