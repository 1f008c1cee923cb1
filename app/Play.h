#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {
// The game in a window. Play's own options (in args): --screenshot FILE --frames N writes a
// PNG of the window after N frames and exits; --size WxH; --gles asks for an OpenGL ES 3.0
// context; --bot lets the autonomous player play.
int runPlay(const Options& options, const std::vector<std::string>& args, std::ostream& err);
}
