/*
 * Turns the level's static colliders into one Detour tile. gatherBakeInput collects triangles with
 * an obstacle flag for each, bakeKey hashes that input together with the settings, and bakeTile
 * runs Recast over it and packs the result for Detour. The key and the tile must be made from the
 * same input and settings, or the key names other content.
 */
#include "engine/nav/NavBake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/nav/NavSettings.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Raise when the bake's parameters or the input it gathers change: every kept mesh is then
// named for other content, and the shipped ones fail their test until they are baked again.
constexpr char kBakeVersion[] = "grimby-navmesh-bake-2";

// FNV-1a style hash: each byte is xored in before the multiply, so order counts and overflow
// wraps. The template overload hashes a value's raw bytes, so pass only types without padding, and
// fixed-width ones where the size could differ between platforms.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(T v) { add(&v, sizeof v); }
};

std::int32_t quantised(float v) {
    const double q = std::round(double(v) * 256.0);
    if (std::isnan(q)) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(std::clamp(q, -2147483648.0, 2147483647.0));
}

// An enabled RigidBody anywhere up the parent chain rules the collider out, since the body could
// carry it away from where it was baked.
bool isStaticSolid(const Collider& c) {
    if (c.isTrigger || !c.isActiveAndEnabled()) return false;
    if (dynamic_cast<const CharacterController*>(&c)) return false;
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (auto* rb = o->getComponent<RigidBody>(); rb && rb->enabled()) return false;
    return true;
}

// The nearest enabled marker wins, so a child's marker overrides its ancestor's, and a disabled
// one is passed over.
const NavWalkable* markerOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* w = p->getComponent<NavWalkable>(); w && w->enabled()) return w;
    return nullptr;
}

}  // namespace

// Works in two passes, because one marker anywhere, walkable or not, makes all unmarked colliders
// drop out, and that is known only after the whole scene has been walked.
NavBakeInput gatherBakeInput(Engine& engine) {
    struct Source { const Collider* c; const NavWalkable* mark; };
    std::vector<Source> sources;
    bool anyMarked = false;
    engine.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && isStaticSolid(*c)) {
                const NavWalkable* m = markerOf(o);
                anyMarked |= m != nullptr;
                sources.push_back({c, m});
            }
    });
    NavBakeInput in;
    std::vector<Vec3> v;
    std::vector<int> t;
    for (auto& s : sources) {
        if (anyMarked && !s.mark) continue;
        v.clear();
        t.clear();
        s.c->appendTriangles(v, t);
        // Taken before the vertices are appended: a collider's indices count from its own first
        // vertex. With 8 vertices already stored, its index 2 becomes 10.
        int base = int(in.verts.size() / 3);
        for (Vec3 p : v) in.verts.insert(in.verts.end(), {p.x, p.y, p.z});
        for (int i : t) in.tris.push_back(base + i);
        // One flag per triangle, not per index, to stay parallel with tris.
        in.obstacle.insert(in.obstacle.end(), t.size() / 3, s.mark && !s.mark->walkable);
    }
    return in;
}

// Array lengths go in before their elements, so values cannot slide from one array to the next and
// give the same byte stream. Settings are hashed exactly, vertices quantised. The order of
// colliders and triangles matters too.
std::uint64_t bakeKey(const NavBakeInput& in, const NavBakeSettings& s) {
    Fnv f;
    f.add(kBakeVersion, sizeof kBakeVersion);
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight}) f.add(v);
    f.add(std::uint64_t(in.verts.size()));
    for (float v : in.verts) f.add(quantised(v));
    f.add(std::uint64_t(in.tris.size()));
    for (int i : in.tris) f.add(std::int32_t(i));
    for (bool b : in.obstacle) f.add(std::uint8_t(b));
    return f.h;
}

// Returns the tile's bytes, or an empty vector with the failing stage in why; why is left
// untouched on success.
std::vector<unsigned char> bakeTile(const NavBakeInput& in, const NavBakeSettings& s, std::string& why) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = clamp(s.agentMaxSlope, 0.0f, 89.0f);
    // Cell counts round against the agent: height and radius up, climb down. With 0.2 cells, a
    // height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a radius of 0.5 becomes 3.
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, int(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so they scale with the cell size: 64 cells of 0.25 m
    // cover 4 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nv = int(in.verts.size() / 3), nt = int(in.tris.size() / 3);
    rcCalcBounds(in.verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Bounds the grid's area before any heightfield memory is taken; a long, narrow level may
    // exceed 4096 cells on one side.
    if (long(cfg.width) * cfg.height > 4096L * 4096L) {
        why = "the level is too large for the cell size";
        return {};
    }

    // Each Recast object is paired with its own free function, so every early return below
    // releases them all.
    std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> hf(rcAllocHeightfield(), rcFreeHeightField);
    std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    std::unique_ptr<rcContourSet, void (*)(rcContourSet*)> cset(rcAllocContourSet(), rcFreeContourSet);
    std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> pmesh(rcAllocPolyMesh(), rcFreePolyMesh);
    std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> dmesh(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
    if (!hf || !chf || !cset || !pmesh || !dmesh) {
        why = "out of memory";
        return {};
    }
    if (!rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        why = "heightfield";
        return {};
    }
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nv, in.tris.data(), nt, areas.data());
    // Must follow the slope marking, which would set flat triangles walkable again. Obstacles are
    // still rasterised, so they block the space they fill.
    for (int i = 0; i < nt; ++i)
        if (in.obstacle[size_t(i)]) areas[size_t(i)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, in.tris.data(), areas.data(), nt, *hf, cfg.walkableClimb)) {
        why = "rasterisation";
        return {};
    }
    // This filter can make low steps walkable again, so it runs before the two that only take
    // spans away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    // Each stage reads what the one before it built, and the chain stops at the first failure.
    // Erosion comes before the regions so that polygons keep the agent's radius away from walls.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        why = "mesh building";
        return {};
    }
    if (pmesh->npolys == 0) {
        why = "no walkable surface";
        return {};
    }
    // Detour's query filter passes a polygon only when its flags share a bit with the filter's
    // include flags, so 0 keeps it out of paths.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkFlag : 0;

    // Zeroed fields matter: they leave the tile at (0, 0), layer 0, without off-mesh connections,
    // as checkDetourTile demands.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        why = "Detour data";
        return {};
    }
    // Detour allocated the buffer, so it is copied out and given back through dtFree, not delete.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}


}  // namespace engine
