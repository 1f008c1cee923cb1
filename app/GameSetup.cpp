/*
 * Builds the engine from the options, then loads the first scene when start() is called. The
 * constructor registers the types before making the engine on them and adds the systems last.
 */
#include "app/GameSetup.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/Registration.h"
#include "engine/core/FileIO.h"

namespace app {

std::string GameSetup::contentDir() {
    // A variable that is set but empty counts as unset, so the built-in path is used.
    if (const char* env = std::getenv("GRIMBY_CONTENT"); env && *env) return env;
    return GRIMBY_CONTENT;
}

GameSetup::GameSetup(const Options& options) : options_(options) {
    registerAllTypes(types_);
    engine::EngineConfig config;
    config.contentDir = contentDir();
    config.dataDir = options.dataDir;
    config.streamingAssetsDir = engine::joinPath(config.contentDir, "streaming");
    config.seed = options.seed;
    config.survivesProgrammingFaults = options.survivesProgrammingFaults;
    config.decodesPictures = options.decodePicturesAtLoad;
    engine_ = std::make_unique<engine::Engine>(types_, config);
    addAllSystems(*engine_);
}

// Members die in reverse order of declaration, so without this host_ would go before engine_.
GameSetup::~GameSetup() {
    engine_.reset();  // before the host it may still call
}

void GameSetup::setHost(std::unique_ptr<engine::HostBridge> host) {
    host_ = std::move(host);
    // The engine gets a plain pointer; ownership stays in host_.
    engine_->setHost(host_.get());
}

bool GameSetup::start() {
    std::string listPath = engine::joinPath(contentDir(), "scenes/build.json");
    auto text = engine::readFile(listPath);
    std::vector<std::string> scenes;
    try {
        // Thrown so that an unreadable file, malformed JSON and an entry that is not a string
        // share one log line and one failure return.
        if (!text) throw std::runtime_error("cannot read it");
        for (auto& s : nlohmann::json::parse(*text)) scenes.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
        engine_->log().error("build list " + listPath + " refused: " + e.what());
        return false;
    }
    engine_->setBuildList(scenes);
    if (!engine_->loadSceneNow(options_.scene)) return false;
    // Runs after the load, since it edits components of the loaded scene; a negative region leaves
    // their values alone.
    if (options_.region >= 0)
        for (engine::Component* c : engine_->findByTypeName("ADManager"))
            if (auto* f = c->type().field("Locale_area")) f->parse(c, std::to_string(options_.region));
    return true;
}

}  // namespace app
