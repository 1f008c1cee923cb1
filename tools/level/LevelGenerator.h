#pragma once
// The game level as data: a dark one-storey house of 4 × 3 rooms (x 0–40 m, z 0–30 m) with the
// player, the six keys, the exit door and its vestibule, Grimby with his patrol, the interface
// and the managers that tie them together. The scene file content/scenes/level.json is this
// generator's output and nothing else; edit the code, not the file.
#include <string>

#include "tools/level/JsonText.h"

namespace tools {

// Layers the level's rules depend on.
inline constexpr int kPlayerLayer = 8;       // what Grimby's sight sphere looks for
inline constexpr int kKeyLayer = 9;          // what the key ray collects
inline constexpr int kExitDoorLayer = 10;    // what the door prompt answers to
inline constexpr int kIgnoreRaycastLayer = 2;  // trigger volumes: the view rays pass through

Json levelScene();
// levelScene() as the committed file's text.
std::string levelText();

}  // namespace tools
