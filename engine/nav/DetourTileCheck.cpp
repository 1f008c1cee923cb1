// Detour reads a tile's arrays where its header's counts say they are, and follows the
// indices in them without a bound; this walks the same layout first. The layout is the one
// dtNavMesh::addTile computes: the header, then vertices, polygons, links, detail meshes,
// detail vertices, detail triangles, bounding-volume nodes and off-mesh connections, each
// padded to 4 bytes. Our bakes make one ground tile at (0, 0) without off-mesh connections,
// so anything else is refused too.
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/nav/NavMeshFile.h"

namespace engine {

namespace {

template <class T>
T at(const unsigned char* base, std::size_t offset, std::size_t index) {
    T v;
    std::memcpy(&v, base + offset + index * sizeof(T), sizeof(T));
    return v;
}

std::uint64_t padded(std::uint64_t bytes) { return (bytes + 3) & ~std::uint64_t(3); }

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Detour's nearest-point and height queries keep the closest edge found so far, starting from
// FLT_MAX, and read through a null pointer when no edge comes closer. Finite coordinates are not
// enough for that: squared distances between points 1e20 m apart are infinite. Inside a box of
// this size they stay far from overflow, and no level comes near it (a float there is already
// coarser than a step).
constexpr float kFarthestCoordinate = 1e6f;
// The bake's own rounding keeps every vertex inside the tile's box; this only absorbs that.
constexpr float kBoxSlack = 0.01f;

bool insideBox(const float* v, const float* bmin, const float* bmax) {
    for (int k = 0; k < 3; ++k)
        if (!(v[k] >= bmin[k] - kBoxSlack && v[k] <= bmax[k] + kBoxSlack)) return false;
    return true;
}

}  // namespace

std::string checkDetourTile(const unsigned char* data, std::size_t size) {
    if (size < sizeof(dtMeshHeader)) return "mesh data cut short";
    const auto h = at<dtMeshHeader>(data, 0, 0);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not Detour tile data of this version";
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "not a single tile";
    if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 0 || h.detailMeshCount != h.polyCount ||
        h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount != 0 ||
        h.polyCount > 0xfffe || h.vertCount > 0xffff)
        return "impossible counts in the mesh header";
    if (!finite(h.bmin, 3) || !finite(h.bmax, 3) || h.bmin[0] > h.bmax[0] || h.bmin[1] > h.bmax[1] ||
        h.bmin[2] > h.bmax[2] || !std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0 ||
        !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb))
        return "impossible bounds in the mesh header";
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(h.bmin[k]) > kFarthestCoordinate || std::fabs(h.bmax[k]) > kFarthestCoordinate)
            return "mesh bounds beyond " + std::to_string(int(kFarthestCoordinate)) + " m";
        // The tree's node boxes are 16-bit steps of 1/bvQuantFactor from bmin, and queries are
        // converted to them without a range check.
        if (double(h.bmax[k] - h.bmin[k]) * h.bvQuantFactor > 65535.0) return "mesh bounds too wide for its tree's steps";
    }

    using U = std::uint64_t;
    const U vertsAt = padded(sizeof(dtMeshHeader));
    const U polysAt = vertsAt + padded(U(sizeof(float)) * 3 * U(h.vertCount));
    const U linksAt = polysAt + padded(U(sizeof(dtPoly)) * U(h.polyCount));
    const U detailMeshesAt = linksAt + padded(U(sizeof(dtLink)) * U(h.maxLinkCount));
    const U detailVertsAt = detailMeshesAt + padded(U(sizeof(dtPolyDetail)) * U(h.detailMeshCount));
    const U detailTrisAt = detailVertsAt + padded(U(sizeof(float)) * 3 * U(h.detailVertCount));
    const U bvAt = detailTrisAt + padded(U(4) * U(h.detailTriCount));
    const U end = bvAt + padded(U(sizeof(dtBVNode)) * U(h.bvNodeCount));
    if (end != size) return "mesh header counts give " + std::to_string(end) + " bytes, not " + std::to_string(size);

    auto vertex = [&](U offset, int i) {
        std::array<float, 3> v;
        std::memcpy(v.data(), data + offset + U(i) * 12, 12);
        return v;
    };
    for (int i = 0; i < h.vertCount; ++i)
        if (!insideBox(vertex(vertsAt, i).data(), h.bmin, h.bmax))
            return "mesh vertex " + std::to_string(i) + " lies outside the tile's bounds";
    for (int i = 0; i < h.detailVertCount; ++i)
        if (!insideBox(vertex(detailVertsAt, i).data(), h.bmin, h.bmax))
            return "detail vertex " + std::to_string(i) + " lies outside the tile's bounds";

    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = at<dtPoly>(data, polysAt, std::size_t(i));
        if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return "polygon " + std::to_string(i) + " is malformed";
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return "polygon " + std::to_string(i) + " names a missing vertex";
            const unsigned short n = p.neis[k];
            if (!(n & DT_EXT_LINK) && n > h.polyCount) return "polygon " + std::to_string(i) + " names a missing neighbour";
        }
        const auto d = at<dtPolyDetail>(data, detailMeshesAt, std::size_t(i));
        if (U(d.vertBase) + d.vertCount > U(h.detailVertCount) || U(d.triBase) + d.triCount > U(h.detailTriCount))
            return "detail mesh " + std::to_string(i) + " reaches past its arrays";
        // Detour's nearest point on a polygon starts from a boundary edge of its detail mesh and
        // reads through a null pointer when there is none.
        bool boundary = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = data + detailTrisAt + (U(d.triBase) + t) * 4;
            for (int k = 0; k < 3; ++k) {
                if (tri[k] >= p.vertCount + d.vertCount) return "detail mesh " + std::to_string(i) + " names a missing vertex";
                boundary |= (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!boundary) return "detail mesh " + std::to_string(i) + " has no boundary edge";
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto n = at<dtBVNode>(data, bvAt, std::size_t(i));
        // A leaf names a polygon; an inner node the count of nodes to skip past its subtree.
        const bool fits = n.i >= 0 ? n.i < h.polyCount : n.i != INT32_MIN && U(i) + U(-n.i) <= U(h.bvNodeCount);
        if (!fits) return "bounding-volume node " + std::to_string(i) + " points outside the tree";
    }
    return {};
}

}  // namespace engine
