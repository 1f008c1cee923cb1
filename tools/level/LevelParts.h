#pragma once
// Building blocks shared by the parts of the level generator.
#include <string>
#include <vector>

#include "tools/level/JsonText.h"

namespace tools::level {

struct V3 {
    double x = 0, y = 0, z = 0;
};

// A scene object: {"name", "active"?, "layer"?, "transform"?, "components", "children"}.
Json object(const std::string& name, const std::vector<Json>& components = {}, const std::vector<Json>& children = {});
Json& at(Json& o, V3 position);                     // sets the local position
Json& turned(Json& o, double pitch, double yaw, double roll = 0);  // local Euler angles, degrees
Json& scaled(Json& o, V3 scale);
Json& inactive(Json& o);
Json& onLayer(Json& o, int layer);

Json refTo(const std::string& path);
Json refTo(const std::string& path, const std::string& component);
// One bound call of a callback list; `arg` null for none.
Json call(const std::string& target, const std::string& method, Json arg = nullptr,
          const std::string& component = {});

// A static box: its object is placed at the box centre and scaled to its size, so the unit
// collider and the unit mesh both take the box's shape.
Json box(const std::string& name, V3 centre, V3 size, const std::string& texture, double tileSize);

// The house: floor, ceiling, walls with doorways, furniture; the exit door and its vestibule.
struct KeySpot {
    V3 position;      // where the key lies: on the surface under it
    double yaw = 0;   // degrees, how it lies turned
};
struct House {
    Json walkable;   // everything the navigation mesh is baked from
    Json ceiling;    // kept out of the bake: nothing walks on it
    Json decor;      // drawn only: the rooms' floors, things on the walls, lamps
    Json exitDoor;   // the hinged door, moved by its animation, so not part of the bake
    Json exitVolume;
    std::vector<KeySpot> keys;
    std::vector<V3> patrolPoints;
    V3 playerStart;
    V3 grimbyStart;
};
House buildHouse();

// The interface root "Canvas" with its panels and the on-screen controls.
Json buildCanvas();
// Paths of the on-screen controls, in the order the game controller hides and shows them.
std::vector<std::string> controlPaths();

}  // namespace tools::level
