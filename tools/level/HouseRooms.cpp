// The rooms, one row each: what they are, what covers their walls, floors and ceilings, what stands in
// them and where a key was left. Pieces keep a metre and more from every doorway and off the
// straight walk between a room's doorways where they can, so furniture never closes a way; the
// six keys lie near where the first version of the level held them over tables, on things a
// person puts a key down on.
#include "tools/level/HouseRooms.h"

#include <cmath>

#include "tools/content/Furniture.h"

namespace tools::level {

namespace {

constexpr double kCeiling = 3.0;

const Surface kDamask{"textures/wall.png", {1, 1, 1}, 2};
const Surface kWoodFloor{"textures/floor.png", {1, 1, 1}, 2};
const Surface kPlainCeiling{"textures/ceiling.png", {1, 1, 1}, 2};

std::vector<RoomPlan> plans() {
    std::vector<RoomPlan> r;
    // Kitchen: counters and the stove along the south wall, a fridge, a table with chairs.
    r.push_back({0, 0, "Kitchen", {"textures/wall_tile.png", {0.85, 0.9, 0.8}, 1.0}, {"textures/floor_tile.png", {0.9, 0.85, 0.8}, 1.0},
                 {"textures/ceiling_beams.png", {1, 0.97, 0.9}, 2},
                 {{"counter", 2.5, 0.56},
                  {"stove", 3.85, 0.56},
                  {"counter", 5.2, 0.56},
                  {"fridge", 9.42, 1.2, -90},
                  {"table_kitchen", 5, 4},
                  {"chair", 5, 3.2},
                  {"chair", 5, 4.8, 180},
                  {"chair", 3.9, 4, 90},
                  {"clutter_table", 4.7, 4.1, 0, 0.76},
                  {"wall_shelf", 0.38, 6.5, 90}},
                 {{"window_boarded", 0, 8}, {"curtain", 0, 8}, {"window_boarded", 3, 2.5}},
                 {"lamp_ceiling", 5, kCeiling, 5, {0.8, 0.9, 1.0}, 0.9, 5.5, true},
                 true,
                 {5.35, 0.76, 3.9, 20}});
    // Entrance hall, where the player starts: a bench, a coat stand, a clock, a runner.
    r.push_back({1, 0, "Hall", kDamask, kWoodFloor, kPlainCeiling,
                 {{"bench", 5, 0.45}, {"coat_stand", 8.8, 9.0}, {"table_coffee", 0.58, 6.5, 90}, {"clock", 9.58, 8.0, -90},
                  {"rug_runner", 5, 5}},
                 {{"picture_1", 3, 6.5, 1.6}, {"window_boarded", 0, 2.5}, {"picture_3", 2, 7, 1.6}},
                 {"lamp_floor", 1.0, 0, 9.0, {1, 0.75, 0.45}, 0.8, 5, false}});
    // Living room: a sofa and armchairs round a coffee table, bookcases, a rug.
    r.push_back({2, 0, "Living room", {"textures/wall.png", {0.75, 0.9, 0.75}, 2}, {"textures/carpet.png", {0.55, 0.2, 0.18}, 1.5},
                 {"textures/ceiling_panels.png", {0.9, 0.85, 0.72}, 2},
                 {{"sofa", 5, 0.7},
                  {"table_coffee", 5, 2.0},
                  {"armchair", 2.2, 2.0, 60},
                  {"armchair", 7.8, 2.0, -60},
                  {"bookshelf", 3.0, 9.575, 180},
                  {"bookshelf", 4.2, 9.575, 180},
                  {"rug", 5, 2.0},
                  {"clutter_books", 5.3, 2.0, 15, 0.45}},
                 {{"picture_2", 1, 3, 1.6}, {"window_boarded", 0, 2}, {"curtain", 0, 2}, {"window_boarded", 0, 8}},
                 {"lamp_floor", 8.8, 0, 1.0, {1, 0.72, 0.42}, 0.9, 5.5, false}});
    // Storage: crates, barrels, steel shelving and a workbench.
    r.push_back({3, 0, "Storage", {"textures/wall_plaster.png", {0.6, 0.6, 0.58}, 1.5}, {"textures/wall_plaster.png", {0.45, 0.45, 0.45}, 1.5},
                 {"textures/planks.png", {0.85, 0.78, 0.68}, 1.2},
                 {{"workbench", 6, 4},
                  {"crate", 8.5, 1.0},
                  {"crate_small", 8.6, 2.3},
                  {"crate", 1.3, 1.3},
                  {"crate_small", 1.3, 1.3, 20, 1.0},
                  {"barrel", 8.8, 8.8},
                  {"barrel", 8.0, 9.1},
                  {"shelving", 4, 9.51, 180},
                  {"shelving", 9.51, 5, -90}},
                 {{"window_boarded", 0, 5}, {"window_boarded", 1, 8}},
                 {"lamp_ceiling", 6, kCeiling, 5, {0.8, 0.85, 0.75}, 0.8, 5, true},
                 true,
                 {6.4, 0.9, 3.9, -30}});
    // Bathroom: a bathtub, a sink with its mirror and a toilet along the west wall.
    r.push_back({0, 1, "Bathroom", {"textures/wall_tile.png", {0.8, 0.9, 0.95}, 0.8}, {"textures/floor_tile.png", {0.85, 0.9, 0.95}, 0.8},
                 {"textures/wall_tile.png", {0.95, 0.98, 1}, 0.6},
                 {{"bathtub", 0.63, 8.0}, {"sink", 0.46, 4.0, 90}, {"toilet", 0.54, 5.6, 90}},
                 {{"window_boarded", 3, 2.0}},
                 {"lamp_ceiling", 5, kCeiling, 5, {0.85, 0.95, 1.0}, 0.8, 5, false}});
    // Dining room: a long table laid for six, a sideboard, two pictures.
    r.push_back({1, 1, "Dining room", {"textures/wall_stripes.png", {0.55, 0.25, 0.25}, 1}, kWoodFloor,
                 {"textures/ceiling_beams.png", {0.8, 0.7, 0.6}, 2},
                 {{"table_dining", 5, 4.6},
                  {"chair", 4.3, 3.7},
                  {"chair", 5.0, 3.7},
                  {"chair", 5.7, 3.7},
                  {"chair", 4.3, 5.5, 180},
                  {"chair", 5.0, 5.5, 180},
                  {"chair", 5.7, 5.5, 180},
                  {"dresser", 0.52, 2.5, 90},
                  {"clutter_table", 5, 4.6, 0, 0.76}},
                 {{"picture_1", 1, 8, 1.6}, {"picture_3", 3, 8.5, 1.6}},
                 {"lamp_ceiling", 5, kCeiling, 4.6, {1, 0.8, 0.55}, 0.9, 5.5, false}});
    // Study: a writing desk with its drawer pulled out, bookcases, an armchair by the lamp.
    r.push_back({2, 1, "Study", {"textures/wall.png", {0.7, 0.6, 0.45}, 2}, {"textures/carpet.png", {0.2, 0.3, 0.2}, 1.5},
                 {"textures/ceiling_panels.png", {0.5, 0.36, 0.24}, 1.5},
                 {{"desk", 4, 7.6, 180},
                  {"chair", 4.1, 6.8},
                  {"bookshelf", 6.5, 9.575, 180},
                  {"bookshelf", 7.5, 9.575, 180},
                  {"bookshelf", 9.575, 8.5, -90},
                  {"armchair", 8.2, 3.0, -45},
                  {"rug", 5, 4},
                  {"clutter_books", 3.1, 7.5, 100, 0.75}},
                 {{"picture_2", 3, 7.5, 1.6}},
                 {"lamp_table", 3.45, 0.75, 7.85, {1, 0.78, 0.5}, 0.8, 5, false},
                 true,
                 {4.1, 0.75, 7.45, 200}});
    // Boiler room, where Grimby waits: the boiler, barrels, crates, shelving.
    r.push_back({3, 1, "Boiler room", {"textures/wall_plaster.png", {0.5, 0.42, 0.36}, 1.5}, {"textures/wall_plaster.png", {0.35, 0.32, 0.3}, 1.5},
                 {"textures/planks.png", {0.5, 0.44, 0.38}, 1.2},
                 {{"boiler", 8.5, 8.5}, {"barrel", 8.8, 1.5}, {"barrel", 8.0, 1.0}, {"crate", 1.3, 8.7}, {"crate_small", 2.3, 9.0},
                  {"shelving", 9.51, 5, -90}},
                 {{"window_boarded", 1, 2.5}},
                 {"lamp_ceiling", 5, kCeiling, 3, {1, 0.6, 0.4}, 0.7, 5, true}});
    // Bedroom: a double bed with a nightstand and its lamp, a wardrobe, a dresser.
    r.push_back({0, 2, "Bedroom", {"textures/wall_stripes.png", {0.45, 0.5, 0.6}, 1}, {"textures/carpet.png", {0.6, 0.55, 0.45}, 1.5},
                 {"textures/ceiling.png", {0.8, 0.85, 0.95}, 2},
                 {{"bed", 3, 8.68, 180},
                  {"nightstand", 4.3, 9.53, 180},
                  {"wardrobe", 0.58, 4.5, 90},
                  {"dresser", 9.48, 5, -90},
                  {"rug", 3, 6.3}},
                 {{"window_boarded", 3, 7.5}, {"window_boarded", 2, 7}, {"curtain", 2, 7}, {"picture_3", 1, 7.5, 1.6}},
                 {"lamp_table", 4.45, 0.62, 9.62, {1, 0.7, 0.45}, 0.7, 4.5, false},
                 true,
                 {4.2, 0.62, 9.45, 75}});
    // Nursery: a crib, a rocking chair, toys, a shelf on the wall.
    r.push_back({1, 2, "Nursery", {"textures/wall_stripes.png", {0.85, 0.7, 0.75}, 1}, {"textures/carpet.png", {0.55, 0.65, 0.8}, 1.5},
                 {"textures/ceiling_stars.png", {1, 1, 1}, 2},
                 {{"crib", 2.5, 9.35},
                  {"armchair", 7.8, 8.8, -135},
                  {"crate_small", 1.0, 1.0},
                  {"clutter_toys", 1.0, 1.0, 0, 0.6},
                  {"clutter_toys", 4.5, 8.8, 40},
                  {"wall_shelf", 0.38, 4, 90}},
                 {{"window_boarded", 2, 5}, {"curtain", 2, 5}, {"picture_2", 0, 3, 1.6}},
                 {"lamp_floor", 9.0, 0, 9.3, {1, 0.7, 0.7}, 0.7, 5, true},
                 true,
                 {0.40, 1.215, 3.8, 80}});
    // Front hall, with the way out: a bench, a coat stand, a clock, a runner to the door.
    r.push_back({2, 2, "Front hall", {"textures/wall.png", {0.9, 0.85, 0.75}, 2}, {"textures/floor_tile.png", {0.7, 0.7, 0.7}, 1},
                 {"textures/ceiling_panels.png", {1, 0.97, 0.92}, 2},
                 {{"bench", 5, 0.45}, {"coat_stand", 8.8, 8.8}, {"clock", 0.42, 2.5, 90}, {"rug_runner", 5, 6}},
                 {{"picture_1", 1, 7.5, 1.6}, {"picture_3", 0, 2, 1.6}, {"window_boarded", 2, 8.5}},
                 {"lamp_floor", 1.2, 0, 9.0, {1, 0.8, 0.5}, 0.9, 5.5, false}});
    // Guest bedroom: a single bed, a wardrobe, a nightstand, a dresser.
    r.push_back({3, 2, "Guest bedroom", {"textures/wall_stripes.png", {0.5, 0.6, 0.45}, 1}, kWoodFloor,
                 {"textures/ceiling.png", {0.95, 0.9, 0.8}, 2},
                 {{"bed_single", 8.2, 8.68, 180},
                  {"wardrobe", 5.0, 9.42, 180},
                  {"nightstand", 7.2, 9.53, 180},
                  {"dresser", 9.48, 5.5, -90},
                  {"chair", 2, 8.5, 45}},
                 {{"window_boarded", 1, 2.5}, {"curtain", 1, 2.5}, {"picture_2", 3, 7.5, 1.6}},
                 {"lamp_ceiling", 6, kCeiling, 6, {0.9, 0.85, 0.7}, 0.7, 5, false},
                 true,
                 {9.48, 0.89, 5.8, 10}});
    return r;
}

std::string slug(const std::string& name) {
    std::string s;
    for (char c : name)
        if (c != ' ') s += c;
    return s;
}

// A wall thing's placement: on the room's face of that wall, facing into the room.
void onWall(const OnWall& w, double& x, double& z, double& yaw) {
    constexpr double kFace = 0.25;
    switch (w.wall) {
        case 0: x = w.along, z = kFace, yaw = 0; break;
        case 1: x = 10 - kFace, z = w.along, yaw = -90; break;
        case 2: x = w.along, z = 10 - kFace, yaw = 180; break;
        default: x = kFace, z = w.along, yaw = 90; break;
    }
}

}  // namespace

const std::vector<RoomPlan>& roomPlans() {
    static const std::vector<RoomPlan> all = plans();
    return all;
}

const RoomPlan& roomAt(int i, int j) {
    for (const RoomPlan& r : roomPlans())
        if (r.i == i && r.j == j) return r;
    return roomPlans().front();
}

Json placedModel(const std::string& name, const std::string& model, V3 position, double yaw, bool withColliders) {
    std::vector<Json> components = {{{"type", "ModelRenderer"}, {"model", "models/" + model + ".glb"}, {"isStatic", true}}};
    if (withColliders)
        if (const HouseModel* m = findHouseModel(model))
            for (const ColliderBox& c : m->colliders)
                components.push_back({{"type", "BoxCollider"},
                                      {"center", vec(c.centre.x, c.centre.y, c.centre.z)},
                                      {"size", vec(c.size.x, c.size.y, c.size.z)}});
    Json o = object(name, components);
    at(o, position);
    if (yaw != 0) turned(o, 0, yaw);
    return o;
}

void buildRoom(const RoomPlan& room, Json& furniture, Json& fittings, Json& lamps) {
    const double ox = 10.0 * room.i, oz = 10.0 * room.j;
    const std::string base = slug(room.name);
    int n = 0;
    for (const Placement& p : room.pieces)
        furniture["children"].push_back(placedModel(base + "_" + p.model + "_" + std::to_string(n++), p.model,
                                                    {ox + p.x, p.y, oz + p.z}, p.yaw, p.y == 0));
    n = 0;
    for (const OnWall& w : room.wallThings) {
        double x = 0, z = 0, yaw = 0;
        onWall(w, x, z, yaw);
        fittings["children"].push_back(
            placedModel(base + "_" + w.model + "_" + std::to_string(n++), w.model, {ox + x, w.y, oz + z}, yaw, false));
    }
    const Lamp& l = room.lamp;
    const double lightY = std::string(l.model) == "lamp_ceiling" ? l.y - 0.7 : std::string(l.model) == "lamp_floor" ? 1.55 : l.y + 0.36;
    std::vector<Json> lightComponents = {{{"type", "Light"},
                                          {"kind", "point"},
                                          {"color", vec(l.light.x, l.light.y, l.light.z)},
                                          {"intensity", num(l.intensity)},
                                          {"range", num(l.range)}}};
    if (l.flickers)
        lightComponents.push_back({{"type", "LightFlicker"}, {"depth", num(0.7)}, {"rate", 7}, {"seed", room.i * 3 + room.j}});
    Json light = object("Light", lightComponents);
    at(light, {0, lightY - l.y, 0});
    Json lamp = placedModel(base + "Lamp", l.model, {ox + l.x, l.y, oz + l.z}, 0, std::string(l.model) == "lamp_floor");
    lamp["children"] = Json::array({light});
    lamps["children"].push_back(lamp);
}

}  // namespace tools::level
