#pragma once
// Every character the game can show a player: the font the game ships is cut down to these,
// and its test holds the font to them. Taken from the texts themselves, so a new text brings
// its characters with it: the translation table (both languages), every interface text and
// other-language text of the shipped scenes, the video toasts and the game-centre toast, and
// printable ASCII (digits and counts written by code, the simulated host's overlay) and the
// simulated host's native ad.
#include <filesystem>
#include <string>

namespace tools {

// Sorted, each character once; line breaks and other controls left out. Throws
// std::runtime_error naming the file when a scene cannot be read.
std::u32string gameCharacters(const std::filesystem::path& contentDir);

std::string toUtf8(const std::u32string& text);

}  // namespace tools
