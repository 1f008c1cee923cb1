#pragma once
// The save file "playerstats.grimby" in the app's persistent-data folder: exactly 8 bytes,
// Wins then XmasWins, each a little-endian signed 32-bit integer, whatever the machine's own
// byte order. Readers ignore anything after the eighth byte.
#include <optional>
#include <string>

#include "game/progress/PlayerData.h"

namespace engine {
class Engine;
}

namespace game {

class StateNameController;

class SaveSystem {
public:
    static constexpr const char* kFileName = "playerstats.grimby";
    static constexpr std::size_t kFileSize = 8;

    // The full path of the save file. It is taken from the first engine that asks and then
    // kept for the life of the process; empty when that engine has no persistent-data
    // folder, in which case nothing is saved.
    static inline std::string path;

    static const std::string& pathFor(engine::Engine& engine);
    static bool fileExists(engine::Engine& engine);

    // Replaces the file with the controller's two counters; a crash mid-write leaves the old
    // file whole. A file that already holds exactly those eight bytes is left as it is. False,
    // with an error line, when the file could not be written.
    static bool SavePlayer(StateNameController& player);
    // The two counters from the first 8 bytes of the file, every other property zero; only
    // those bytes are read, whatever the file's size. No record, with one error line, when the
    // file is missing, or when it is shorter than 8 bytes, unreadable or not a regular file
    // (a folder, a FIFO, a device): that one is first moved aside to path + ".unreadable", so
    // that the next save cannot replace it.
    static std::optional<PlayerData> LoadPlayer(engine::Engine& engine);

    // The file's bytes and their meaning, apart from any file.
    static std::string encode(const PlayerData& data);
    static std::optional<PlayerData> decode(const std::string& bytes);

    // Forget the path so that the next engine's folder is taken (tests; a new game in the same
    // process).
    static void resetPath();

private:
    static inline bool pathKnown_ = false;
};

}  // namespace game
