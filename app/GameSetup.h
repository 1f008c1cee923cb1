#pragma once
// A ready engine with every type, system and the build list, shared by play and sim.
#include <memory>

#include "app/Host.h"
#include "app/Options.h"
#include "engine/core/Engine.h"

namespace app {

class GameSetup {
public:
    explicit GameSetup(const Options& options);
    ~GameSetup();

    engine::Engine& engine() { return *engine_; }
    void setHost(std::unique_ptr<engine::HostBridge> host);
    // Loads the start scene (options.scene) and applies --region; false when it cannot load.
    bool start();

    static std::string contentDir();

private:
    Options options_;
    engine::TypeRegistry types_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HostBridge> host_;
};

}  // namespace app
