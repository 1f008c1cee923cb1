#pragma once

// Grimby's parts, written as models/grimby_<part>.glb: a head with glowing eyes and mouth, a
// gaunt torso, a long arm with long fingers, and a leg. Each part's origin is the joint it
// turns about (neck, waist, shoulder, hip); the head and torso rise along +y from it, the limbs
// hang along -y. His front is -z. A hand-made file of the same name replaces a generated one.

#include "tools/content/ContentGenerator.h"
#include "tools/content/ModelBuilder.h"

#include <string>
#include <vector>

namespace tools {

struct GrimbyPart {
    std::string name;  // file models/<name>.glb
    ModelBuilder model;
};

// Every part, in a fixed order; built once.
const std::vector<GrimbyPart>& grimbyParts();

std::vector<GeneratedFile> generateGrimbyModels();  // models/grimby_*.glb

} // namespace tools
