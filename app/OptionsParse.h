#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {
// Reads the shared options from args[from...]; other words go to rest. False with a reason.
bool parseOptions(const std::vector<std::string>& args, size_t from, Options& options,
                  std::vector<std::string>& rest, std::string& error);
}
