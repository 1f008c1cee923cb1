#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {
// The game in a window. Until the desktop renderer lands, it runs the start-up scene headless
// for a few seconds and says so.
int runPlay(const Options& options, const std::vector<std::string>& args, std::ostream& err);
}
