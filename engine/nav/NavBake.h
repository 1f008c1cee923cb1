#pragma once
// The bake of a navigation mesh, apart from the system that uses it: what goes in (the static
// solid colliders of the scene as it is now), the key that names that input, and the Recast
// build of one Detour tile over all of it. The content tools bake the shipped meshes with the
// very same functions the game falls back on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavSettings.h"

namespace engine {

class Engine;

// The polygon flag of walkable ground in baked tiles; queries include only it.
constexpr unsigned short kNavWalkFlag = 1;

struct NavBakeInput {
    std::vector<float> verts;    // x, y, z
    std::vector<int> tris;
    std::vector<bool> obstacle;  // per triangle
};

// The triangles of every active static solid collider (those under a NavWalkable, when the
// scene marks any), in scene order.
NavBakeInput gatherBakeInput(Engine& engine);

// Names what a mesh is baked from: the input, the settings and the bake's own version. Vertex
// positions count to 1/256 m, so the last bit of a transform's arithmetic, which differs
// between compilers and machines (fused multiply-adds on a phone), names the same level.
std::uint64_t bakeKey(const NavBakeInput& in, const NavBakeSettings& s);

// Recast over the whole input: Detour tile data, or empty with the reason in `why`.
std::vector<unsigned char> bakeTile(const NavBakeInput& in, const NavBakeSettings& s, std::string& why);

}  // namespace engine
