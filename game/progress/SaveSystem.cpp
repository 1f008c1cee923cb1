#include "game/progress/SaveSystem.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "game/progress/StateNameController.h"

namespace game {

namespace {

void putLittleEndian(std::string& out, std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xffu));
}

std::int32_t getLittleEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);  // two's complement, as written
}

}  // namespace

const std::string& SaveSystem::pathFor(engine::Engine& engine) {
    if (!pathKnown_) {
        const std::string& folder = engine.config().dataDir;
        path = folder.empty() ? std::string() : engine::joinPath(folder, kFileName);
        pathKnown_ = true;
    }
    return path;
}

bool SaveSystem::fileExists(engine::Engine& engine) {
    const std::string& p = pathFor(engine);
    std::error_code ec;
    // Anything at the path counts, a link that leads nowhere too: loading it is what finds
    // out whether it is a save file, and sets it aside when it is not.
    return !p.empty() && std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

void SaveSystem::resetPath() {
    path.clear();
    pathKnown_ = false;
}

std::string SaveSystem::encode(const PlayerData& data) {
    std::string bytes;
    bytes.reserve(kFileSize);
    putLittleEndian(bytes, data.Wins);
    putLittleEndian(bytes, data.XmasWins);
    return bytes;
}

std::optional<PlayerData> SaveSystem::decode(const std::string& bytes) {
    if (bytes.size() < kFileSize) return std::nullopt;
    PlayerData d;
    d.Wins = getLittleEndian(bytes, 0);
    d.XmasWins = getLittleEndian(bytes, 4);
    return d;
}

bool SaveSystem::SavePlayer(StateNameController& player) {
    engine::Engine& engine = player.engine();
    const std::string& p = pathFor(engine);
    if (p.empty()) {
        engine.log().error("Playerdata not saved: the app has no persistent-data folder");
        return false;
    }
    const std::string bytes = encode(PlayerData::FromPlayer(player));
    // Every launch saves counters the file already holds (the start-up and first-launch
    // steps): rewriting the same eight bytes would cost two flushes to disk in the first frame.
    if (const engine::FileContents held = engine::readRegularFile(p, kFileSize); held.read() && held.bytes == bytes)
        return true;
    std::string reason;
    if (!engine::writeFileAtomically(p, bytes, &reason)) {
        engine.log().error("Playerdata not saved in " + p + ": " + reason);
        return false;
    }
    return true;
}

std::optional<PlayerData> SaveSystem::LoadPlayer(engine::Engine& engine) {
    const std::string& p = pathFor(engine);
    engine::FileContents file;
    if (fileExists(engine)) file = engine::readFileStart(p, kFileSize);
    if (file.status == engine::FileStatus::Missing) {
        engine.log().error("Playerdata not found in " + p);
        return std::nullopt;
    }
    std::optional<PlayerData> data;
    if (file.read()) data = decode(file.bytes);
    if (data) return data;

    // The next save would replace what cannot be read here, although the counters may still
    // be recovered from it (a short file's first counter can be whole): it goes aside first.
    const std::string what = file.read() ? "corrupt in " + p + " (" + std::to_string(file.bytes.size()) + " of " +
                                               std::to_string(kFileSize) + " bytes)"
                                         : "unreadable in " + p + " (" + file.problem + ")";
    std::string reason;
    if (auto aside = engine::setAside(p, &reason)) engine.log().error("Playerdata " + what + "; kept as " + *aside);
    else engine.log().error("Playerdata " + what + "; " + reason);
    return std::nullopt;
}

}  // namespace game
