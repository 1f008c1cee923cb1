#include "app/Host.h"

#include "engine/host/RecordingHost.h"

namespace app {

// Until the simulated host lands: a recording host answering the options' values.
std::unique_ptr<engine::HostBridge> makeSimulatedHost(engine::Engine&, const Options& options) {
    auto host = std::make_unique<engine::RecordingHost>();
    host->answer("getGGtype", options.channel);
    host->answer("getLanguageType", options.language);
    return host;
}

}  // namespace app
