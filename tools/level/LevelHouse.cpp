// The house: 4 × 3 rooms of 10 × 10 m, x 0–40 (east), z 0–30 (north), one storey 3 m high.
//
//   z=30 +---------+---------+----DD---+---------+      DD  exit door, vestibule behind it
//        |  (0,2)  |  (1,2)     (2,2)     (3,2)  |
//        |    K4   |    K5   |         |    K6   |      K   a key on a table
//   z=20 +---  ----+---  ----+---------+---  ----+      gaps are 2 m doorways
//        |  (0,1)     (1,1)     (2,1)     (3,1)  |
//        |         |         |    K3   |    G    |      G   where Grimby waits
//   z=10 +-  ------+-  ------+------  -+---------+
//        |  (0,0)  |  (1,0)     (2,0)     (3,0)  |
//        |    K1   |    S    |         |    K2   |      S   the player's start, facing north
//   z=0  +---------+---------+---------+---------+
//       x=0       10        20        30        40
//
// The doorways make a spanning tree of the rooms with two loops — (1,0)(2,0)(2,1)(1,1) and
// (1,1)(2,1)(3,1)(3,2)(2,2)(1,2) — and three dead ends, (0,0), (3,0) and (0,2), each holding a
// key, so the player has to walk into a room with one way out while Grimby is about.
#include <algorithm>

#include "tools/level/LevelGenerator.h"
#include "tools/level/LevelParts.h"

namespace tools::level {

namespace {

constexpr double kWallHeight = 3.0;
constexpr double kWallThickness = 0.5;
constexpr double kDoorWidth = 2.0;
// Headroom for the 2 m capsule and the 2 m agent, with margin: the navigation bake rounds both
// the floor and the lintel to 0.1 m cells, and a 2.2 m opening came out too low for the agent.
constexpr double kDoorHeight = 2.4;
constexpr double kWallTile = 2.0;    // metres per repeat of the wall texture

// A straight wall on a grid line, with doorways cut into it.
struct WallLine {
    const char* name;
    bool alongZ;                 // runs north–south at x = line; else east–west at z = line
    double line;
    double from, to;             // extent along the wall
    std::vector<double> doors;   // doorway centres along the wall
};

const std::vector<WallLine>& wallLines() {
    static const std::vector<WallLine> lines = {
        {"WallSouth", false, 0, -0.25, 40.25, {}},
        {"WallNorth", false, 30, -0.25, 40.25, {25}},  // the exit, behind which the vestibule lies
        {"WallWest", true, 0, 0.25, 29.75, {}},
        {"WallEast", true, 40, 0.25, 29.75, {}},
        {"WallX10", true, 10, 0.25, 29.75, {16}},
        {"WallX20", true, 20, 0.25, 29.75, {4, 13.5, 26}},
        {"WallX30", true, 30, 0.25, 29.75, {7.5, 15, 24}},
        {"WallZ10", false, 10, 0.25, 39.75, {4, 12.5, 27}},
        {"WallZ20", false, 20, 0.25, 39.75, {7, 16.5, 34}},
    };
    return lines;
}

Json wallPiece(const WallLine& w, const std::string& name, double a, double b, double y0, double y1) {
    const double mid = (a + b) / 2, len = b - a, h = y1 - y0, cy = (y0 + y1) / 2;
    if (w.alongZ) return box(name, {w.line, cy, mid}, {kWallThickness, h, len}, "textures/wall.png", kWallTile);
    return box(name, {mid, cy, w.line}, {len, h, kWallThickness}, "textures/wall.png", kWallTile);
}

// One run of wall: solid pieces between the doorways, and a lintel over each doorway.
void addWall(Json& walls, const WallLine& w) {
    std::vector<double> doors = w.doors;
    std::sort(doors.begin(), doors.end());
    const std::string base = w.name;
    double start = w.from;
    for (size_t i = 0; i < doors.size(); ++i) {
        const double d = doors[i];
        walls["children"].push_back(
            wallPiece(w, base + "_" + std::to_string(i), start, d - kDoorWidth / 2, 0, kWallHeight));
        walls["children"].push_back(wallPiece(w, base + "_Lintel" + std::to_string(i), d - kDoorWidth / 2,
                                              d + kDoorWidth / 2, kDoorHeight, kWallHeight));
        start = d + kDoorWidth / 2;
    }
    const std::string last = doors.empty() ? base : base + "_" + std::to_string(doors.size());
    walls["children"].push_back(wallPiece(w, last, start, w.to, 0, kWallHeight));
}

// Furniture, in room-local metres (0–10 on x and z from the room's south-west corner).
struct Piece {
    const char* kind;
    double x, z;
};
struct Room {
    int i, j;
    std::vector<Piece> pieces;
    bool keyOnFirstTable;
};

struct Kind {
    const char* name;
    V3 size;
    const char* texture;
};
const Kind kKinds[] = {
    {"Table", {1.6, 0.75, 0.9}, "textures/floor.png"},
    {"ShelfNS", {2.0, 2.0, 0.5}, "textures/floor.png"},   // against a north or south wall
    {"ShelfEW", {0.5, 2.0, 2.0}, "textures/floor.png"},   // against an east or west wall
    {"Crate", {1.0, 1.0, 1.0}, "textures/floor_tile.png"},
    {"Sofa", {0.9, 0.8, 2.2}, "textures/floor_tile.png"},
};
const Kind& kind(const std::string& name) {
    for (const Kind& k : kKinds)
        if (name == k.name) return k;
    return kKinds[0];
}

// Pieces stand clear of every doorway (a metre and more from its opening) and of the straight
// walk between the doorways of a room, so cover never closes a way.
const std::vector<Room>& rooms() {
    static const std::vector<Room> list = {
        {0, 0, {{"Table", 5, 4}, {"ShelfEW", 0.55, 6}, {"Crate", 8.5, 1.5}}, true},
        {1, 0, {{"ShelfNS", 5, 0.55}, {"Crate", 1.5, 1.5}, {"Table", 7.5, 8}}, false},
        {2, 0, {{"Table", 4, 7}, {"Crate", 8.5, 1.5}, {"Crate", 7.3, 1.5}, {"ShelfNS", 3, 0.55}}, false},
        {3, 0, {{"Table", 6, 4}, {"ShelfEW", 9.45, 5}, {"Crate", 1.5, 1.5}}, true},
        {0, 1, {{"Sofa", 1.0, 5}, {"Table", 5, 5}, {"Crate", 8.5, 1.5}}, false},
        {1, 1, {{"Table", 5, 5}, {"Crate", 8.5, 8.5}, {"Crate", 1.5, 8.5}}, false},
        {2, 1, {{"Table", 4, 7.5}, {"ShelfNS", 7, 9.45}, {"Crate", 1.5, 1.5}}, true},
        {3, 1, {{"ShelfEW", 9.45, 5}, {"Crate", 8, 1.5}, {"Crate", 8, 8.5}}, false},
        {0, 2, {{"Table", 3, 6}, {"ShelfNS", 5, 9.45}, {"Sofa", 1.0, 3}, {"Crate", 8.5, 8.5}}, true},
        {1, 2, {{"Table", 3, 4}, {"ShelfEW", 0.55, 7}, {"Crate", 8.5, 1.5}}, true},
        {2, 2, {{"ShelfNS", 7.5, 0.55}, {"Crate", 1.5, 8.5}, {"Crate", 8.5, 8.5}}, false},
        {3, 2, {{"Table", 6.5, 7}, {"ShelfEW", 9.45, 3}, {"Crate", 8.5, 9}}, true},
    };
    return list;
}

constexpr double kKeyHeight = 1.1;  // above a 0.75 m table top, clear of it at the bob's low point

// The exit: a 2 m doorway in the north wall of room (2,2) at x 24–26, and behind it a 4 × 4 m
// vestibule (x 23–27, z 30.25–34.25) holding the exit volume.
constexpr double kExitX = 25;
constexpr double kHingeX = kExitX - kDoorWidth / 2;
constexpr double kSwingDegrees = -100;  // negative yaw turns the free edge north, into the vestibule
constexpr double kSwingSeconds = 1.5;

Json buildExitDoor() {
    Json panel = box("Panel", {kDoorWidth / 2, kDoorHeight / 2, 0}, {kDoorWidth - 0.04, kDoorHeight - 0.02, 0.12},
                     "textures/exit_door.png", 0);
    onLayer(panel, kExitDoorLayer);
    Json door = object(
        "ExitDoor",
        {
            {{"type", "Animator"},
             {"states",
              Json::array({{{"name", "DoorHingeAnimation"},
                            {"length", num(kSwingSeconds)},
                            {"loop", false},
                            {"tracks", Json::array({{{"path", ""},
                                                     {"property", "localEulerAngles"},
                                                     {"keys", Json::array({{{"t", 0}, {"v", vec(0, 0, 0)}},
                                                                           {{"t", num(kSwingSeconds)},
                                                                            {"v", vec(0, kSwingDegrees, 0)}}})}}})}}})}},
            {{"type", "DoorOpenRotation"}, {"doorAnim", refTo("ExitDoor")}, {"doorHingeAnimation", "DoorHingeAnimation"}},
            {{"type", "AudioSource"}, {"clip", "sounds/door_open.wav"}, {"playOnAwake", false}, {"spatial", true}},
        },
        {panel});
    onLayer(door, kExitDoorLayer);
    return at(door, {kHingeX, 0, 30});
}

Json buildExit() {
    Json volume = object("ExitVolume",
                         {
                             {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(3.5, 2.2, 2.5)}},
                             {{"type", "EndGameTrigger"},
                              {"victoryui", refTo("Canvas/VictoryPanel")},
                              {"StateNameController", refTo("StateNameController")},
                              {"blurManager", refTo("Canvas/Blur")},
                              {"modalWindowManager", refTo("Canvas/VictoryPanel")},
                              {"flashLightScript", refTo("Player")},
                              {"grimbyPatrolling", refTo("Grimby")},
                              {"grimbyChasePlayer", refTo("Grimby")},
                              {"flashLightSway", refTo("Player/Head/Camera/Flashlight")},
                              {"trevant", refTo("Player")}},
                         });
    onLayer(at(volume, {kExitX, 1.1, 32.75}), kIgnoreRaycastLayer);
    Json light = object("ExitLight", {{{"type", "Light"},
                                       {"kind", "point"},
                                       {"color", vec(0.35, 1, 0.45)},
                                       {"intensity", num(1.2)},
                                       {"range", 6}}});
    at(light, {kExitX, 2.6, 32.5});
    Json sign = object("ExitSign", {{{"type", "MeshRenderer"},
                                     {"mesh", "box"},
                                     {"material", {{"color", vec(0.2, 1, 0.3, 1)}, {"emissive", true}}}}});
    scaled(at(sign, {kExitX, 2.6, 29.72}), {0.8, 0.25, 0.04});
    return object("Exit", {}, {volume, light, sign});
}

}  // namespace

House buildHouse() {
    House h;
    Json walls = object("Walls");
    for (const WallLine& w : wallLines()) addWall(walls, w);
    // The vestibule behind the exit door.
    walls["children"].push_back(box("VestibuleWest", {22.75, 1.5, 32.5}, {0.5, 3, 4.5}, "textures/wall.png", kWallTile));
    walls["children"].push_back(box("VestibuleEast", {27.25, 1.5, 32.5}, {0.5, 3, 4.5}, "textures/wall.png", kWallTile));
    walls["children"].push_back(box("VestibuleBack", {kExitX, 1.5, 34.5}, {5, 3, 0.5}, "textures/wall.png", kWallTile));

    Json floors = object("Floors", {}, {box("Floor", {20, -0.1, 15}, {40.5, 0.2, 30.5}, "textures/floor.png", 2),
                                        box("VestibuleFloor", {kExitX, -0.1, 32.5}, {5, 0.2, 4.5},
                                            "textures/floor_tile.png", 1)});

    Json furniture = object("Furniture");
    for (const Room& r : rooms()) {
        const double ox = 10.0 * r.i, oz = 10.0 * r.j;
        int n = 0;
        bool keyPlaced = false;
        for (const Piece& p : r.pieces) {
            const Kind& k = kind(p.kind);
            const std::string name = std::string(k.name) + "_" + std::to_string(r.i) + std::to_string(r.j) + "_" +
                                     std::to_string(n++);
            furniture["children"].push_back(
                box(name, {ox + p.x, k.size.y / 2, oz + p.z}, k.size, k.texture, 1));
            if (r.keyOnFirstTable && !keyPlaced && std::string(p.kind) == "Table") {
                h.keys.push_back({{ox + p.x, kKeyHeight, oz + p.z}});
                keyPlaced = true;
            }
        }
    }

    h.walkable = object("House",
                        {{{"type", "NavWalkable"}},
                         {{"type", "NavSettings"},
                          {"agentRadius", num(0.5)},
                          {"agentHeight", 2},
                          {"agentMaxClimb", num(0.4)},
                          {"agentMaxSlope", 45},
                          {"cellSize", num(0.2)},
                          {"cellHeight", num(0.1)}}},
                        {floors, walls, furniture});
    h.ceiling = object("Ceiling", {}, {box("CeilingMain", {20, 3.1, 15}, {40.5, 0.2, 30.5}, "textures/ceiling.png", 2),
                                       box("CeilingVestibule", {kExitX, 3.1, 32.5}, {5, 0.2, 4.5},
                                           "textures/ceiling.png", 2)});
    h.exitDoor = buildExitDoor();
    h.exitVolume = buildExit();

    h.patrolPoints = {{34, 0, 13}, {34, 0, 25}, {25, 0, 26}, {16, 0, 27},
                      {6, 0, 23},  {6, 0, 13},  {16, 0, 17}, {25, 0, 4}};
    h.playerStart = {15, 1, 5};
    h.grimbyStart = {35, 0, 16};
    return h;
}

}  // namespace tools::level
