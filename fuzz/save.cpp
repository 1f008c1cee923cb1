// The save file: any bytes on disk either load as the two counters of their first 8 bytes or
// are refused (shorter than 8) with nothing changed and the file kept aside as it was; saving
// what was loaded writes those same 8 bytes back.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "TempFolder.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StateNameController.h"
#include "game/progress/StaticNameController.h"

namespace {

engine::EngineConfig configWith(const std::string& folder) {
    engine::EngineConfig c;
    c.dataDir = folder;
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTempFolder temp("save");  // removed at exit, after the last input
    const std::string& folder = temp.path();
    static engine::TypeRegistry types = [] {
        engine::TypeRegistry t;
        engine::registerCoreTypes(t);
        t.add<game::StateNameController>("StateNameController");
        return t;
    }();
    // Never destroyed: the object table it uses is a function static that may go first at exit.
    static engine::Engine& e = *new engine::Engine(types, configWith(folder));
    static game::StateNameController& player =
        e.createObject("Player").addComponent<game::StateNameController>();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = game::SaveSystem::pathFor(e);
    const std::string aside = path + ".unreadable";
    std::remove(aside.c_str());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    player.wins = 11;
    player.xmaswins = 22;
    player.LoadPlayer();
    const std::optional<game::PlayerData> decoded = game::SaveSystem::decode(bytes);
    FUZZ_CHECK(decoded.has_value() == (bytes.size() >= game::SaveSystem::kFileSize));
    if (!decoded) {
        FUZZ_CHECK(player.wins == 11 && player.xmaswins == 22);
        FUZZ_CHECK(!game::SaveSystem::fileExists(e) && engine::readFile(aside) == bytes);
        return 0;
    }
    FUZZ_CHECK(player.wins == decoded->Wins && player.xmaswins == decoded->XmasWins);
    FUZZ_CHECK(game::StaticNameController::WIN == decoded->Wins);

    player.SavePlayer();
    const std::optional<std::string> written = engine::readFile(path);
    FUZZ_CHECK(written && *written == bytes.substr(0, game::SaveSystem::kFileSize));
    return 0;
}
