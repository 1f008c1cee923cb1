#pragma once
#include <memory>

#include "app/Options.h"
#include "engine/host/HostBridge.h"

namespace engine { class Engine; }

namespace app {
// The host of `grimby play` and `grimby sim`: the simulated host SDK.
std::unique_ptr<engine::HostBridge> makeSimulatedHost(engine::Engine& engine, const Options& options);
}
