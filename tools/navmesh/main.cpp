// gen_navmesh CONTENT_DIR: bakes the navigation mesh of every scene with agents into
// CONTENT_DIR/navmesh/ and removes the meshes no scene is named by any more.
#include <filesystem>
#include <iostream>
#include <set>

#include "engine/core/FileIO.h"
#include "tools/navmesh/ShippedMeshes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_navmesh CONTENT_DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(argv[1]) / "navmesh";
    try {
        // Every mesh is baked before the folder is touched, so a scene that fails to load or bake
        // throws here and leaves the existing files as they were.
        const auto meshes = tools::bakeShippedMeshes(fs::absolute(argv[1]).string());
        fs::create_directories(folder);
        std::set<std::string> kept;
        for (const auto& m : meshes) {
            std::string error;
            if (!engine::writeFileAtomically((folder / m.fileName).string(), m.bytes, &error)) {
                std::cerr << "gen_navmesh: " << error << "\n";
                // Returning here skips the removal below, so old meshes stay when a new one can't
                // be written.
                return 1;
            }
            kept.insert(m.fileName);
            std::cout << m.scene << ": " << (folder / m.fileName).string() << " (" << m.bytes.size() << " bytes)\n";
        }
        // File names come from the key of what was baked, so a changed scene gets a new name and
        // its former file is no longer in kept. Files with another extension are left alone.
        for (const auto& f : fs::directory_iterator(folder))
            if (f.path().extension() == ".navmesh" && !kept.count(f.path().filename().string())) {
                fs::remove(f.path());
                std::cout << "removed " << f.path().string() << "\n";
            }
    } catch (const std::exception& e) {
        std::cerr << "gen_navmesh: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
