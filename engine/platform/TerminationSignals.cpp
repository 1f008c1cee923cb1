/*
 * The handler only sets a flag, which ordinary code polls and clears later, so no real work runs
 * in signal context.
 */
#include "engine/platform/TerminationSignals.h"

#include <SDL2/SDL.h>

#include <csignal>

namespace engine::platform {

namespace {
// The one integer type the language lets a handler write while interrupted code reads it.
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void noteTermination(int) { terminationRequested = 1; }
}  // namespace

void catchTerminationSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool takeTerminationRequest() {
    if (!terminationRequested) return false;
    terminationRequested = 0;
    return true;
}

}  // namespace engine::platform
