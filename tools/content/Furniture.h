#pragma once

// The house's models: furniture, fittings, doors, windows, lamps and the key, each built from
// simple solids and written as models/<name>.glb. A hand-made file of the same name can replace
// any of them; the level keeps placing it and keeps its colliders, which are listed here.
//
// Model space: metres, y up from the floor (or from the surface a small thing lies on), the
// piece's front toward +z, centred on x and z unless its entry says otherwise.

#include "tools/content/ContentGenerator.h"
#include "tools/content/ModelBuilder.h"

#include <string>
#include <vector>

namespace tools {

// A box the physics and the navigation bake see instead of the model's triangles.
struct ColliderBox {
    P3 centre, size;  // model space
};

struct HouseModel {
    std::string name;  // file models/<name>.glb
    ModelBuilder model;
    std::vector<ColliderBox> colliders;  // none for things flush with a wall or too small to bump
};

// Every model, in a fixed order; built once.
const std::vector<HouseModel>& houseModels();
// The model of that name; null when there is none.
const HouseModel* findHouseModel(const std::string& name);

std::vector<GeneratedFile> generateModels();  // models/*.glb

} // namespace tools
