#pragma once
// The file a baked navigation mesh is kept in, shipped with the content or cached in the data
// folder. Its bytes are handed to Detour, which trusts every count and index in them, so a
// file is used only once it has proved itself; anything else is refused with the reason.
//
// Layout, little-endian:
//   offset  size
//        0     4  magic "GNAV"
//        4     4  format version (kNavMeshFileVersion)
//        8     8  content key: what the mesh was baked from (bakeKey in NavBake.h)
//       16     4  size of the Detour tile data that follows
//       20     4  CRC-32 of that data (zlib's)
//       24     …  the tile data, and nothing after it
// The tile data is then checked against its own header: the sizes its counts give add up to
// the data's size, and every index (polygon vertices and neighbours, detail meshes and
// triangles, bounding-volume nodes) stays inside its array, and every vertex lies inside the
// tile's bounds, which stay small enough for Detour's distances and its tree's 16-bit steps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr std::uint32_t kNavMeshFileVersion = 1;
constexpr std::size_t kNavMeshFileHeaderBytes = 24;
// The house's mesh takes about 100 KB; a file past this is no mesh of ours.
constexpr std::size_t kMaxNavMeshFileBytes = 32u << 20;

// "0123456789abcdef.navmesh": the name of the file of the mesh with that key, in either folder.
std::string navMeshFileName(std::uint64_t key);
// Whether a file name is one navMeshFileName gives, or the temporary name a write of one of
// those uses until it is complete (NAME.tmp); such a file's key goes to *key.
bool isNavMeshFileName(std::string_view fileName, std::uint64_t* key = nullptr);

std::string encodeNavMeshFile(std::uint64_t key, const std::vector<unsigned char>& tile);

struct NavMeshFileCheck {
    std::vector<unsigned char> tile;  // when accepted
    std::string problem;              // empty when accepted
    bool accepted() const { return problem.empty(); }
};
NavMeshFileCheck decodeNavMeshFile(std::string_view bytes, std::uint64_t expectedKey);

// Empty when Detour tile data is whole and consistent; otherwise what is wrong with it.
std::string checkDetourTile(const unsigned char* data, std::size_t size);

}  // namespace engine
