// The house: 4 × 3 rooms of 10 × 10 m, x 0–40 (east), z 0–30 (north), one storey 3 m high.
//
//   z=30 +---------+---------+----DD---+---------+      DD  exit door, vestibule behind it
//        | Bedroom | Nursery   Front     Guest   |
//        |    K4   |    K5   | hall    |  bed K6 |      K   a key
//   z=20 +---  ----+---  ----+---------+---  ----+      gaps are 2 m doorways
//        |Bathroom   Dining    Study     Boiler  |
//        |         |  room   |    K3   |    G    |      G   where Grimby waits
//   z=10 +-  ------+-  ------+------  -+---------+
//        | Kitchen |  Hall     Living    Storage |
//        |    K1   |    S    |  room   |    K2   |      S   the player's start, facing north
//   z=0  +---------+---------+---------+---------+
//       x=0       10        20        30        40
//
// The doorways make a spanning tree of the rooms with two loops — (1,0)(2,0)(2,1)(1,1) and
// (1,1)(2,1)(3,1)(3,2)(2,2)(1,2) — and three dead ends, (0,0), (3,0) and (0,2), each holding a
// key, so the player has to walk into a room with one way out while Grimby is about.
//
// Each wall is two halves of 0.25 m, one for each room it faces, so that each side takes its
// room's surface; each doorway has a frame, and some an open door. Everything that never moves
// is marked static, for the renderer to merge; what moves (the exit door, the keys) is not.
#include <algorithm>
#include <cmath>

#include "tools/content/Furniture.h"
#include "tools/level/HouseRooms.h"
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
constexpr int kRoomsX = 4, kRoomsZ = 3;
// The renderer merges static surfaces by 10 m cell, taking each face's cell from its centre, so
// a face lying on a room boundary would join the next room's cell and cost a draw of its own
// there. Drawn boxes that end on a boundary stop this far short of it instead: a hair no one
// sees, and every room's surfaces stay in its own batches.
constexpr double kShortOfBoundary = 0.002;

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

// Doorways that have a door, standing open into the room on the given side (+1: the side of
// greater x or z).
struct OpenDoor {
    const char* wall;
    double at;
    int side;
};
const OpenDoor kOpenDoors[] = {
    {"WallZ10", 4, -1},  {"WallX10", 16, -1}, {"WallZ20", 7, 1}, {"WallX20", 26, -1},
    {"WallZ10", 27, 1},  {"WallX30", 7.5, 1}, {"WallX30", 24, 1},
};

Json material(const Surface& s) {
    Json m;
    m["texture"] = s.texture;
    m["color"] = vec(s.tint.x, s.tint.y, s.tint.z, 1);
    m["tileSize"] = num(s.tile);
    return m;
}

// A static box: a collider when `solid`, drawn when a surface is given.
Json staticBox(const std::string& name, V3 centre, V3 size, const Surface* surface, bool solid) {
    std::vector<Json> components;
    if (solid) components.push_back({{"type", "BoxCollider"}});
    if (surface) components.push_back({{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", material(*surface)}, {"isStatic", true}});
    Json o = object(name, components);
    at(o, centre);
    return scaled(o, size);
}

const Surface* roomSurface(int i, int j) {
    if (i < 0 || j < 0 || i >= kRoomsX || j >= kRoomsZ) return nullptr;
    return &roomAt(i, j).walls;
}

// One wall line as two halves, each split where the rooms it faces change, with a lintel over
// each doorway. The outer half of an outside wall is never seen: a collider only.
void addWall(Json& walls, const WallLine& w) {
    std::vector<double> doors = w.doors;
    std::sort(doors.begin(), doors.end());
    // Solid runs along the wall between doorways, then split at room boundaries.
    std::vector<std::pair<double, double>> solid, lintels;
    double start = w.from;
    for (double d : doors) {
        solid.push_back({start, d - kDoorWidth / 2});
        lintels.push_back({d - kDoorWidth / 2, d + kDoorWidth / 2});
        start = d + kDoorWidth / 2;
    }
    solid.push_back({start, w.to});
    const int lineIndex = int(std::lround(w.line / 10));
    int n = 0;
    auto piece = [&](double a, double b, double y0, double y1, const char* kind) {
        for (int side : {-1, 1}) {
            // Split at room boundaries so each piece faces one room.
            for (double cut = std::floor(a / 10) * 10; cut < b; cut += 10) {
                const double pa = std::max(a, cut);
                double pb = std::min(b, cut + 10);
                if (pb - pa < 1e-6) continue;
                const int along = int(std::floor((pa + pb) / 2 / 10));
                const int room = side < 0 ? lineIndex - 1 : lineIndex;
                const Surface* s = w.alongZ ? roomSurface(room, along) : roomSurface(along, room);
                if (s && pb == cut + 10) pb -= kShortOfBoundary;
                // The half on the lower side has its back on the wall's line, a boundary too.
                const double half = kWallThickness / 2 - (s && side < 0 ? kShortOfBoundary : 0);
                const double mid = (pa + pb) / 2, len = pb - pa, h = y1 - y0, cy = (y0 + y1) / 2;
                const double off = side > 0 ? w.line + half / 2 : w.line - (s ? kShortOfBoundary : 0) - half / 2;
                const std::string name = std::string(w.name) + "_" + kind + std::to_string(n++);
                walls["children"].push_back(w.alongZ ? staticBox(name, {off, cy, mid}, {half, h, len}, s, true)
                                                     : staticBox(name, {mid, cy, off}, {len, h, half}, s, true));
            }
        }
    };
    for (auto [a, b] : solid) piece(a, b, 0, kWallHeight, "");
    for (auto [a, b] : lintels) piece(a, b, kDoorHeight, kWallHeight, "Lintel");
}

// Frames in every doorway, and the open doors.
void addDoorways(Json& fittings, Json& doors) {
    int n = 0;
    for (const WallLine& w : wallLines())
        for (double d : w.doors) {
            const V3 at = w.alongZ ? V3{w.line, 0, d} : V3{d, 0, w.line};
            fittings["children"].push_back(
                placedModel("DoorFrame_" + std::to_string(n++), "door_frame", at, w.alongZ ? 90 : 0, false));
        }
    n = 0;
    for (const OpenDoor& o : kOpenDoors) {
        const WallLine* w = nullptr;
        for (const WallLine& l : wallLines())
            if (std::string(l.name) == o.wall) w = &l;
        // Hinged at the far jamb (greater along), the leaf stands 100° open into the room: its
        // free edge points into the room, turned 10° away from the opening.
        const double hingeAlong = o.at + 0.92, face = w->line + o.side * kWallThickness / 2;
        const double a = 10.0 * 3.14159265358979323846 / 180.0;
        const double intoAlong = std::sin(a), intoAcross = o.side * std::cos(a);
        V3 hinge, dir;
        if (w->alongZ) {
            hinge = {face, 0, hingeAlong};
            dir = {intoAcross, 0, intoAlong};
        } else {
            hinge = {hingeAlong, 0, face};
            dir = {intoAlong, 0, intoAcross};
        }
        // The model's leaf runs along its +x: the yaw that turns +x onto dir.
        const double yaw = std::atan2(-dir.z, dir.x) * 180.0 / 3.14159265358979323846;
        doors["children"].push_back(placedModel("Door_" + std::to_string(n++), "door", hinge, std::round(yaw * 1000) / 1000, true));
    }
}

// The exit: a 2 m doorway in the north wall of room (2,2) at x 24–26, and behind it a 4 × 4 m
// vestibule (x 23–27, z 30.25–34.25) holding the exit volume.
constexpr double kExitX = 25;
constexpr double kHingeX = kExitX - kDoorWidth / 2;
constexpr double kSwingDegrees = -100;  // negative yaw turns the free edge north, into the vestibule
constexpr double kSwingSeconds = 1.5;

Json buildExitDoor() {
    // The box its prompt's ray and the player run into, at the leaf's centre, and the door's
    // model (hinged at its own x = 0) placed back on the hinge.
    Json model = object("Model", {{{"type", "ModelRenderer"}, {"model", "models/exit_door.glb"}}});
    at(model, {-kDoorWidth / 2, -kDoorHeight / 2, 0});
    onLayer(model, kExitDoorLayer);
    Json panel = object("Panel", {{{"type", "BoxCollider"}, {"size", vec(kDoorWidth - 0.04, kDoorHeight - 0.02, 0.12)}}},
                        {model});
    at(panel, {kDoorWidth / 2, kDoorHeight / 2, 0});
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
                                     {"material", {{"color", vec(0.2, 1, 0.3, 1)}, {"emissive", true}}},
                                     {"isStatic", true}}});
    scaled(at(sign, {kExitX, 2.6, 29.72}), {0.8, 0.25, 0.04});
    return object("Exit", {}, {volume, light, sign});
}

}  // namespace

House buildHouse() {
    House h;
    const Surface vestibule{"textures/wall_plaster.png", {0.55, 0.55, 0.52}, 1.5};
    const Surface ceiling{"textures/ceiling.png", {1, 1, 1}, 2};
    Json walls = object("Walls");
    for (const WallLine& w : wallLines()) addWall(walls, w);
    walls["children"].push_back(staticBox("VestibuleWest", {22.75, 1.5, 32.5}, {0.5, 3, 4.5}, &vestibule, true));
    walls["children"].push_back(staticBox("VestibuleEast", {27.25, 1.5, 32.5}, {0.5, 3, 4.5}, &vestibule, true));
    walls["children"].push_back(staticBox("VestibuleBack", {kExitX, 1.5, 34.5}, {5, 3, 0.5}, &vestibule, true));

    // One floor to walk on (seams between boxes can catch a rolling capsule), and each room's
    // own floor drawn over it.
    Json floors = object("Floors", {}, {staticBox("Floor", {20, -0.1, 15}, {40.5, 0.2, 30.5}, nullptr, true)});
    floors["children"].push_back(staticBox("VestibuleFloor", {kExitX, -0.1, 32.5}, {5, 0.2, 4.5},
                                           &roomAt(2, 2).floor, true));

    Json furniture = object("Furniture");
    Json fittings = object("Fittings");
    Json lamps = object("Lamps");
    Json doors = object("Doors");
    Json roomFloors = object("RoomFloors");
    for (const RoomPlan& r : roomPlans()) {
        buildRoom(r, furniture, fittings, lamps);
        const double mid = 5 - kShortOfBoundary / 2, side = 10 - kShortOfBoundary;
        roomFloors["children"].push_back(staticBox(std::string("Floor_") + std::to_string(r.i) + std::to_string(r.j),
                                                   {10.0 * r.i + mid, -0.05, 10.0 * r.j + mid}, {side, 0.1, side}, &r.floor, false));
        if (r.hasKey) h.keys.push_back({{10.0 * r.i + r.key.x, r.key.y, 10.0 * r.j + r.key.z}, r.key.yaw});
    }
    addDoorways(fittings, doors);

    h.walkable = object("House",
                        {{{"type", "NavWalkable"}},
                         {{"type", "NavSettings"},
                          {"agentRadius", num(0.5)},
                          {"agentHeight", 2},
                          {"agentMaxClimb", num(0.4)},
                          {"agentMaxSlope", 45},
                          {"cellSize", num(0.2)},
                          {"cellHeight", num(0.1)}}},
                        {floors, walls, furniture, doors});
    h.decor = object("Decor", {}, {roomFloors, fittings, lamps});
    // Like the floor: one solid ceiling to bump a head on, and each room's own drawn under it.
    h.ceiling = object("Ceiling", {}, {staticBox("CeilingMain", {20, 3.1, 15}, {40.5, 0.2, 30.5}, nullptr, true),
                                       staticBox("CeilingVestibule", {kExitX, 3.1, 32.5}, {5, 0.2, 4.5}, &ceiling, true)});
    const double mid = 5 - kShortOfBoundary / 2, side = 10 - kShortOfBoundary;
    for (const RoomPlan& r : roomPlans())
        h.ceiling["children"].push_back(staticBox(std::string("Ceiling_") + std::to_string(r.i) + std::to_string(r.j),
                                                  {10.0 * r.i + mid, 3.05, 10.0 * r.j + mid}, {side, 0.1, side}, &r.ceiling, false));
    h.exitDoor = buildExitDoor();
    h.exitVolume = buildExit();

    h.patrolPoints = {{34, 0, 13}, {34, 0, 25}, {25, 0, 26}, {16, 0, 27},
                      {6, 0, 23},  {6, 0, 13},  {16, 0, 17}, {25, 0, 4}};
    h.playerStart = {15, 1, 5};
    h.grimbyStart = {35, 0, 16};
    return h;
}

}  // namespace tools::level
