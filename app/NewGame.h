#pragma once
// A new game in a process that has run one before. The phone keeps the process when the player
// leaves with Back and starts the next activity in it; to the player that is a new start of the
// app, so the game's process-wide state goes back to its process-start values first:
//   - the settings flags and the launch settings (StaticNameController; FirstLaunchCheck's
//     first launch, so the look sensitivity and the save at launch are applied again),
//   - the outcome of the last level (PauseManager), the save file's path,
//   - the singletons of the ended game (the game manager, the interactions, the ad bridge, the
//     language manager) and its native ad cards.
// What the design counts per process stays as it was: the panels opened so far (InertEnable's
// count, which paces the publisher's interstitials), the loading object shown once
// (guoneishow), and the texts written once to the developer's text file.
namespace app {

// Call with no game running, on the thread that runs the next one.
void resetForNewGame();

}  // namespace app
