#pragma once
// The navigation meshes shipped with the content (content/navmesh/): one file for each scene of
// the build list that has navigation agents, baked from the scene as it loads and named by the
// key of what it was baked from. A library, so that the test bakes them with the very code the
// tool runs and compares them with the committed files.
#include <string>
#include <vector>

namespace tools {

struct ShippedMesh {
    std::string scene;     // the scene file, as the build list names it
    std::string fileName;  // in content/navmesh/
    std::string bytes;
};

// Every scene of contentDir's build list that needs a mesh, baked afresh (no cache, no
// shipped file is read). Throws std::runtime_error when a scene cannot be loaded or baked.
std::vector<ShippedMesh> bakeShippedMeshes(const std::string& contentDir);

}  // namespace tools
