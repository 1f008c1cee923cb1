/*
 * Turns the channel, language and video options into the settings of a simulated host.
 */
#include "app/Host.h"

#include "engine/core/Engine.h"
#include "engine/host/SimulatedHost.h"

namespace app {

std::unique_ptr<engine::HostBridge> makeSimulatedHost(engine::Engine& engine, const Options& options) {
    engine::SimulatedHostSettings settings;
    settings.channel = options.channel;
    settings.language = options.language;
    // An unknown outcome is logged but does not stop the start: settings.video keeps the value it
    // was constructed with.
    if (auto end = engine::SimulatedHostSettings::parseVideoEnd(options.video)) {
        settings.video = *end;
    } else {
        engine.log().error("video outcome \"" + options.video + "\" is not complete, close or failed; complete is used");
    }
    return std::make_unique<engine::SimulatedHost>(engine, settings);
}

}  // namespace app
