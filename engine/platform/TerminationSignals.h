#pragma once
// The system asking the game to end (SIGTERM at a logout or a shutdown, SIGINT from a terminal)
// is not the player closing the window: the player is asked first, the system is not, because
// nobody is there to answer and it follows up with SIGKILL. Left to SDL, both arrive as one
// quit event; catching the signals ourselves keeps them apart.
namespace engine::platform {

// Installs the handlers and tells SDL to leave these signals alone. Call before SDL starts.
void catchTerminationSignals();

// True once per signal received since the last call.
bool takeTerminationRequest();

}  // namespace engine::platform
