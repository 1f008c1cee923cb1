#pragma once

// Generates the game's own art and sound from code. The result depends on nothing but this
// code: fixed seeds, our own random numbers and maths, no clock, no locale.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct GeneratedFile {
    std::string path;  // relative to the assets folder, '/'-separated, e.g. "textures/wall.png"
    std::vector<std::uint8_t> bytes;
};

std::vector<GeneratedFile> generateTextures();  // textures/*.png and ui/*.png
std::vector<GeneratedFile> generateSounds();    // sounds/*.wav
std::vector<GeneratedFile> generateContent();   // all of them with the models, sorted by path
// The app's streaming-assets folder (content/streaming): files read by name at run time, not
// through the resource cache — the native ads' click-button backgrounds.
std::vector<GeneratedFile> generateStreamingAssets();

// 16-bit PCM mono WAV at 22050 Hz; samples are clamped to [-1, 1].
std::vector<std::uint8_t> encodeWav(const std::vector<double>& samples);

// Writes every file below `outDir`, creating folders as needed; each file is replaced whole or
// not at all. Returns an empty string on success, else what failed.
std::string writeContent(const std::filesystem::path& outDir, const std::vector<GeneratedFile>& files);

} // namespace tools
