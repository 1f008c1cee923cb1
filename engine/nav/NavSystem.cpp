#include "engine/nav/NavSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Text.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

constexpr int kMaxAgents = 128;
constexpr int kMaxQueryNodes = 4096;
constexpr unsigned short kWalkFlag = 1;

struct MeshDeleter { void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); } };
struct QueryDeleter { void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); } };
struct CrowdDeleter { void operator()(dtCrowd* c) const { dtFreeCrowd(c); } };

// The triangles a bake starts from.
struct BakeInput {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    std::vector<bool> obstacle;  // per triangle
};

std::uint64_t fnv(const void* data, size_t n, std::uint64_t h = 1469598103934665603ull) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::uint64_t hashOf(const BakeInput& in, const NavBakeSettings& s) {
    std::uint64_t h = fnv(in.verts.data(), in.verts.size() * sizeof(float));
    h = fnv(in.tris.data(), in.tris.size() * sizeof(int), h);
    for (bool b : in.obstacle) h = fnv(&b, 1, h);
    const float v[] = {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight};
    h = fnv(v, sizeof v, h);
    const char version[] = "navmesh-1";
    return fnv(version, sizeof version, h);
}

std::string hex(std::uint64_t v) {
    static const char* d = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[size_t(i)] = d[v & 15];
    return s;
}

bool isStaticSolid(const Collider& c) {
    if (c.isTrigger || !c.isActiveAndEnabled()) return false;
    if (dynamic_cast<const CharacterController*>(&c)) return false;
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (auto* rb = o->getComponent<RigidBody>(); rb && rb->enabled()) return false;
    return true;
}

const NavWalkable* markerOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* w = p->getComponent<NavWalkable>(); w && w->enabled()) return w;
    return nullptr;
}

BakeInput gather(Engine& engine) {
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
    BakeInput in;
    std::vector<Vec3> v;
    std::vector<int> t;
    for (auto& s : sources) {
        if (anyMarked && !s.mark) continue;
        v.clear();
        t.clear();
        s.c->appendTriangles(v, t);
        int base = int(in.verts.size() / 3);
        for (Vec3 p : v) in.verts.insert(in.verts.end(), {p.x, p.y, p.z});
        for (int i : t) in.tris.push_back(base + i);
        in.obstacle.insert(in.obstacle.end(), t.size() / 3, s.mark && !s.mark->walkable);
    }
    return in;
}

// Recast, one tile over the whole input. Returns Detour tile data (dtAlloc'ed) or empty.
std::vector<unsigned char> build(const BakeInput& in, const NavBakeSettings& s, std::string& why) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = clamp(s.agentMaxSlope, 0.0f, 89.0f);
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, int(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nv = int(in.verts.size() / 3), nt = int(in.tris.size() / 3);
    rcCalcBounds(in.verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (long(cfg.width) * cfg.height > 4096L * 4096L) {
        why = "the level is too large for the cell size";
        return {};
    }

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
    for (int i = 0; i < nt; ++i)
        if (in.obstacle[size_t(i)]) areas[size_t(i)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, in.tris.data(), areas.data(), nt, *hf, cfg.walkableClimb)) {
        why = "rasterisation";
        return {};
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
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
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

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
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace

struct NavSystem::Impl {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    std::unordered_map<std::uint64_t, std::vector<unsigned char>> cache;
    std::vector<NavAgent*> agents;
    float crowdRadius = 0;

    bool load(const std::vector<unsigned char>& bytes, float maxAgentRadius) {
        crowd.reset();
        query.reset();
        mesh.reset(dtAllocNavMesh());
        // Detour takes ownership of a dtAlloc'ed copy.
        auto* data = static_cast<unsigned char*>(dtAlloc(int(bytes.size()), DT_ALLOC_PERM));
        if (!mesh || !data) return false;
        std::memcpy(data, bytes.data(), bytes.size());
        if (dtStatusFailed(mesh->init(data, int(bytes.size()), DT_TILE_FREE_DATA))) {
            dtFree(data);
            mesh.reset();
            return false;
        }
        query.reset(dtAllocNavMeshQuery());
        crowd.reset(dtAllocCrowd());
        crowdRadius = std::max(1.0f, maxAgentRadius);
        if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes)) || !crowd ||
            !crowd->init(kMaxAgents, crowdRadius, mesh.get())) {
            crowd.reset();
            query.reset();
            mesh.reset();
            return false;
        }
        filter.setIncludeFlags(kWalkFlag);
        return true;
    }
    const dtCrowdAgent* agent(const NavAgent& a) const {
        return crowd && a.slot_ >= 0 ? crowd->getAgent(a.slot_) : nullptr;
    }
};

NavSystem::NavSystem(Engine& engine, std::string cacheDir)
    : engine_(engine), cacheDir_(std::move(cacheDir)), impl_(std::make_unique<Impl>()) {}

NavSystem::~NavSystem() {
    for (NavAgent* a : impl_->agents) a->system_ = nullptr, a->slot_ = -1;
}

bool NavSystem::hasMesh() const { return impl_->mesh != nullptr; }

std::vector<unsigned char> NavSystem::meshData() const {
    const dtNavMesh* mesh = impl_->mesh.get();
    const dtMeshTile* tile = mesh && mesh->getMaxTiles() > 0 ? mesh->getTile(0) : nullptr;
    if (!tile || !tile->data || tile->dataSize <= 0) return {};
    return {tile->data, tile->data + tile->dataSize};
}

bool NavSystem::bake() {
    needsBake_ = false;
    for (NavAgent* a : impl_->agents) agentOff(*a);
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();

    NavBakeSettings s = defaults_;
    if (auto* ns = engine_.findFirst<NavSettings>()) s = ns->settings();
    BakeInput in = gather(engine_);
    if (in.tris.empty()) {
        engine_.log().error("navigation mesh: the scene has no static colliders to bake from");
        return false;
    }
    const std::uint64_t key = hashOf(in, s);
    const std::string file = cacheDir_.empty() ? std::string() : joinPath(cacheDir_, "navmesh-" + hex(key) + ".bin");
    float maxRadius = s.agentRadius * 2;
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end() && !file.empty()) {
        if (auto bytes = readFile(file)) {
            std::vector<unsigned char> data(bytes->begin(), bytes->end());
            if (impl_->load(data, maxRadius)) {
                ++cacheHits_;
                impl_->cache.emplace(key, std::move(data));
                return true;
            }
            engine_.log().error("navigation mesh: cached file " + file + " is unreadable; baking again");
        }
    }
    if (it != impl_->cache.end()) {
        if (impl_->load(it->second, maxRadius)) {
            ++cacheHits_;
            return true;
        }
        impl_->cache.erase(it);
    }
    std::string why;
    std::vector<unsigned char> data = build(in, s, why);
    ++bakesDone_;
    if (data.empty() || !impl_->load(data, maxRadius)) {
        engine_.log().error("navigation mesh: bake failed (" + (why.empty() ? std::string("Detour refused the data") : why) + ")");
        return false;
    }
    if (!file.empty()) {
        std::string err;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        if (!writeFileAtomically(file, std::string(data.begin(), data.end()), &err))
            engine_.log().error("navigation mesh: cannot write the cache file " + file + ": " + err);
    }
    impl_->cache.emplace(key, std::move(data));
    return true;
}

std::optional<Vec3> NavSystem::nearestPoint(Vec3 p, float reach) const {
    if (!impl_->query) return std::nullopt;
    const float ext[3] = {reach, reach * 2, reach};
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, ext, &impl_->filter, &ref, out)) || !ref) return std::nullopt;
    return Vec3(out[0], out[1], out[2]);
}

std::vector<Vec3> NavSystem::findPath(Vec3 from, Vec3 to) const {
    std::vector<Vec3> out;
    if (!impl_->query) return out;
    const float ext[3] = {2, 4, 2};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    auto* q = impl_->query.get();
    if (dtStatusFailed(q->findNearestPoly(&from.x, ext, &impl_->filter, &a, pa)) || !a) return out;
    if (dtStatusFailed(q->findNearestPoly(&to.x, ext, &impl_->filter, &b, pb)) || !b) return out;
    dtPolyRef polys[256];
    int npolys = 0;
    if (dtStatusFailed(q->findPath(a, b, pa, pb, &impl_->filter, polys, &npolys, 256)) || npolys == 0) return out;
    float straight[256 * 3];
    int n = 0;
    q->findStraightPath(pa, pb, polys, npolys, straight, nullptr, nullptr, &n, 256);
    for (int i = 0; i < n; ++i) out.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return out;
}

// ---- agents ----

void NavSystem::registerAgent(NavAgent& a) {
    if (a.system_) return;
    a.system_ = this;
    impl_->agents.push_back(&a);
}

void NavSystem::unregisterAgent(NavAgent& a) {
    agentOff(a);
    std::erase(impl_->agents, &a);
    a.system_ = nullptr;
}

void NavSystem::agentOff(NavAgent& a) {
    if (a.slot_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.slot_);
    a.slot_ = -1;
    a.targetSent_ = false;
}

namespace {
// An agent alone on the mesh has nobody to steer around: it follows its path without the
// sampled avoidance (the costliest part of a crowd step) and looks only a little way around
// itself for walls, which only avoidance reads. With company it avoids at medium quality.
dtCrowdAgentParams paramsOf(const NavAgent& a, float crowdRadius, bool alone) {
    dtCrowdAgentParams p{};
    p.radius = clamp(a.radius, 0.01f, crowdRadius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * (alone ? 2 : 12);
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (!alone) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 1;
    return p;
}
}  // namespace

void NavSystem::place(NavAgent& a) {
    Vec3 pos = a.object().transform().position() - Vec3(0, a.baseOffset, 0);
    auto onMesh = nearestPoint(pos, std::max(1.0f, a.radius * 2));
    if (!onMesh) {
        if (!a.loggedOffMesh_)
            engine_.log().error(a.describeSelf() + ": agent is not on the navigation mesh; it stands still");
        a.loggedOffMesh_ = true;
        return;
    }
    dtCrowdAgentParams p = paramsOf(a, impl_->crowdRadius, impl_->crowd->getActiveAgents(nullptr, 0) == 0);
    int slot = impl_->crowd->addAgent(&onMesh->x, &p);
    if (slot < 0) {
        if (!a.loggedOffMesh_) engine_.log().error(a.describeSelf() + ": too many navigation agents");
        a.loggedOffMesh_ = true;
        return;
    }
    a.loggedOffMesh_ = false;
    a.slot_ = slot;
    a.targetSent_ = false;
    a.object().transform().setPosition(*onMesh + Vec3(0, a.baseOffset, 0));
    a.lastWritten_ = a.object().transform().position();
}

bool NavSystem::sendTarget(NavAgent& a) {
    auto* q = impl_->query.get();
    const float ext[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float target[3];
    if (!q || dtStatusFailed(q->findNearestPoly(&a.destination_.x, ext, &impl_->filter, &ref, target)) || !ref) {
        if (!a.loggedBadDestination_)
            engine_.log().error(a.describeSelf() + ": destination is not on the navigation mesh");
        a.loggedBadDestination_ = true;
        return false;
    }
    impl_->crowd->requestMoveTarget(a.slot_, ref, target);
    a.sentDestination_ = a.destination_;
    return true;
}

float NavSystem::remainingDistance(const NavAgent& a) const {
    const dtCrowdAgent* ag = impl_->agent(a);
    if (!ag) return glm::length(a.destination_ - a.object().transform().position());
    Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    Vec3 goal = ag->targetState == DT_CROWDAGENT_TARGET_VALID
                    ? Vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2])
                    : a.destination_;
    if (ag->ncorners == 0) return glm::length(goal - at);
    float d = 0;
    Vec3 prev = at;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        d += glm::length(c - prev);
        prev = c;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(goal - prev);
    return d;
}

bool NavSystem::hasPath(const NavAgent& a) const {
    const dtCrowdAgent* ag = impl_->agent(a);
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
}

Vec3 NavSystem::velocity(const NavAgent& a) const {
    const dtCrowdAgent* ag = impl_->agent(a);
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

namespace {
void standStill(dtCrowd& crowd, int slot) {
    if (dtCrowdAgent* ag = crowd.getEditableAgent(slot)) {
        ag->vel[0] = ag->vel[1] = ag->vel[2] = 0;
        ag->dvel[0] = ag->dvel[1] = ag->dvel[2] = 0;
        ag->nvel[0] = ag->nvel[1] = ag->nvel[2] = 0;
    }
}
}  // namespace

void NavSystem::frame(float dt) {
    auto& agents = impl_->agents;
    if (agents.empty()) return;
    if (needsBake_ && !impl_->mesh) bake();
    dtCrowd* crowd = impl_->crowd.get();
    if (!crowd) return;
    int onMesh = 0;
    for (NavAgent* a : agents) onMesh += a->isActiveAndEnabled() ? 1 : 0;
    for (NavAgent* a : agents) {
        if (!a->isActiveAndEnabled()) {
            agentOff(*a);
            continue;
        }
        // Code moved the object: the agent starts again from there.
        if (a->slot_ >= 0 && glm::length(a->object().transform().position() - a->lastWritten_) > 1e-4f) agentOff(*a);
        if (a->slot_ < 0) place(*a);
        if (a->slot_ < 0) continue;
        dtCrowdAgentParams p = paramsOf(*a, impl_->crowdRadius, onMesh == 1);
        crowd->updateAgentParameters(a->slot_, &p);
        if (!a->hasDestination_ || a->isStopped || a->arrived_) {
            if (a->targetSent_) crowd->resetMoveTarget(a->slot_);
            a->targetSent_ = false;
            // Stopped means standing now: left to the crowd it would brake at its acceleration
            // and glide on for most of a metre.
            if (a->isStopped) standStill(*crowd, a->slot_);
        } else if (!a->targetSent_) {
            a->targetSent_ = sendTarget(*a);
        }
    }
    crowd->update(dt, nullptr);
    for (NavAgent* a : agents) {
        const dtCrowdAgent* ag = impl_->agent(*a);
        if (!ag || !ag->active) continue;
        Transform& t = a->object().transform();
        t.setPosition(Vec3(ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]));
        a->lastWritten_ = t.position();
        Vec3 v(ag->vel[0], 0, ag->vel[2]);
        if (a->updateRotation && glm::length(v) > 0.05f && dt > 0) {
            float want = std::atan2(v.x, v.z) * kRadToDeg;
            Vec3 f = t.forward();
            float have = std::atan2(f.x, f.z) * kRadToDeg;
            float turn = wrapAngle(want - have);
            float step = std::max(0.0f, a->angularSpeed) * dt;
            float yaw = have + std::clamp(turn, -step, step);
            t.setRotation(angleAxis(yaw, kUp));
        }
        if (a->targetSent_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            if (ag->partial && !a->loggedUnreachable_) {
                engine_.log().error(a->describeSelf() +
                                    ": destination cannot be reached; walking to the nearest reachable point");
                a->loggedUnreachable_ = true;
            }
            if (a->stoppingDistance > 0 && remainingDistance(*a) <= a->stoppingDistance) {
                a->arrived_ = true;
                crowd->resetMoveTarget(a->slot_);
                a->targetSent_ = false;
            }
        }
    }
}

void NavSystem::sceneUnloading() {
    for (NavAgent* a : impl_->agents) agentOff(*a);
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
    needsBake_ = true;
}

void NavSystem::sceneLoaded() {
    // Scenes without agents (menus, start-up) bake nothing; an agent switched on later finds
    // the mesh ready because inactive ones count here.
    needsBake_ = true;
    if (engine_.findFirst<NavAgent>(true)) bake();
}

}  // namespace engine
