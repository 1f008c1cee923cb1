#pragma once
// The twelve rooms of the house, each one a player can name: its walls, floor and ceiling, its
// furniture, its lamp and, in six of them, where a key was left. Positions are room-local metres
// (0–10 on x and z from the room's south-west corner); yaw turns a piece's front (+z) toward +x.
#include <string>
#include <vector>

#include "tools/level/LevelParts.h"

namespace tools::level {

struct Surface {
    const char* texture;  // resource path
    V3 tint;              // multiplies the texture
    double tile;          // metres per repeat
};

struct Placement {
    const char* model;  // a model of tools/content/Furniture
    double x, z;
    double yaw = 0;     // degrees
    double y = 0;       // what it stands on (0 the floor)
};

// Where a key lies, on something of the room: its centre on the surface, and how it is turned.
struct KeyPlace {
    double x, y, z;
    double yaw = 0;
};

struct Lamp {
    const char* model;  // lamp_floor, lamp_table or lamp_ceiling
    double x, y, z;     // where the model stands (a ceiling lamp: y is the ceiling)
    V3 light;           // the light's colour
    double intensity, range;
    bool flickers;
};

// Things on a wall: which wall (0 south, 1 east, 2 north, 3 west) and how far along it from
// the room's west or south end; y is the height of the thing's centre (windows: their sill).
struct OnWall {
    const char* model;
    int wall;
    double along;
    double y = 0;
};

struct RoomPlan {
    int i, j;
    const char* name;  // what a player calls it
    Surface walls, floor, ceiling;
    std::vector<Placement> pieces;
    std::vector<OnWall> wallThings;
    Lamp lamp;
    bool hasKey = false;
    KeyPlace key{};
};

const std::vector<RoomPlan>& roomPlans();
const RoomPlan& roomAt(int i, int j);

// Scene objects for a room's furniture (a model and its colliders each, marked static), its
// wall things and its lamp; under `furniture`, `lamps` and `fittings`.
void buildRoom(const RoomPlan& room, Json& furniture, Json& fittings, Json& lamps);

// A model placed at a world position, turned about y, with the model's colliders.
Json placedModel(const std::string& name, const std::string& model, V3 position, double yaw, bool withColliders);

}  // namespace tools::level
