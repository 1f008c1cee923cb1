#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/platform/Window.h"

namespace engine {
class Engine;
}

namespace app {

// For tests and tools driving a real window: events given as if the window had sent them,
// and a look at the game after each drawn frame.
struct PlayHooks {
    // Before the frame's events are handled; `frame` counts from 1.
    std::function<void(engine::Engine&, int frame, std::vector<engine::platform::InputEvent>& events)> events;
    // After the frame is drawn (before a screenshot is taken); false ends the run.
    std::function<bool(engine::Engine&, int frame)> drawn;
};

// The game in a window. Play's own options (in args): --screenshot FILE --frames N writes a
// PNG of the window after N frames and exits; --size WxH; --gles asks for an OpenGL ES 3.0
// context; --bot lets the autonomous player play (game after game); --soak SECONDS lets it
// play that long at a fixed 60 Hz and reports the process's memory and GL objects after the
// first and the last game (PlaySoak.h), failing when they grew; --script FILE runs a scenario script's
// commands (as grimby sim does, undrawn) once the start scene is up, then goes on drawing.
int runPlay(const Options& options, const std::vector<std::string>& args, std::ostream& err,
            const PlayHooks* hooks = nullptr);

}  // namespace app
