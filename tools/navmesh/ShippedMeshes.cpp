#include "tools/navmesh/ShippedMeshes.h"

#include <cstdlib>
#include <stdexcept>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"

namespace tools {

std::vector<ShippedMesh> bakeShippedMeshes(const std::string& contentDir) {
    ::setenv("GRIMBY_CONTENT", contentDir.c_str(), 1);
    app::Options options;  // no data folder: nothing cached, nothing saved
    app::GameSetup game(options);
    engine::Engine& e = game.engine();
    std::string errors;
    e.log().addSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors += std::string(line) + "\n";
    });
    if (!game.start()) throw std::runtime_error("the start scene cannot be loaded:\n" + errors);
    std::vector<ShippedMesh> out;
    for (int i = 0; i < e.sceneCount(); ++i) {
        // The scene as it stands when loaded, before any of its behaviours has run: the moment
        // the game takes its mesh.
        if (!e.loadSceneNow(i)) throw std::runtime_error("scene " + e.buildList()[size_t(i)] + " cannot be loaded:\n" + errors);
        if (!e.findFirst<engine::NavAgent>(true)) continue;
        auto file = e.system<engine::NavSystem>().bakeFile();
        if (!file) throw std::runtime_error("scene " + e.buildList()[size_t(i)] + " cannot be baked:\n" + errors);
        out.push_back({e.buildList()[size_t(i)], file->name, std::move(file->bytes)});
    }
    return out;
}

}  // namespace tools
