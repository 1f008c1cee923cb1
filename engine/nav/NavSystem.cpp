/*
 * Keeps one Detour mesh, a query over it and a crowd on it, and moves the scene's agents along it.
 * bake() finds or builds the tile and loads it; frame() then puts enabled agents into the crowd,
 * passes on their parameters and targets, steps the crowd once and writes the results back to the
 * transforms. An agent's slot_ ties it to the crowd, with -1 for none, and targetSent_ tells
 * whether the crowd has its destination. Query and crowd point into the mesh, so they are dropped
 * before it, and agents leave the crowd before that.
 */
#include "engine/nav/NavSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavMeshFile.h"

namespace engine {

namespace {

constexpr int kMaxAgents = 128;
// The size of the query's search node pool. A path search that uses it up ends with a partial
// route.
constexpr int kMaxQueryNodes = 4096;

struct MeshDeleter { void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); } };
struct QueryDeleter { void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); } };
struct CrowdDeleter { void operator()(dtCrowd* c) const { dtFreeCrowd(c); } };

}  // namespace

// Members are destroyed in reverse order, so crowd and query go before the mesh they point into.
// Keep the mesh declared ahead of them.
struct NavSystem::Impl {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    std::unordered_map<std::uint64_t, std::vector<unsigned char>> cache;
    std::vector<NavAgent*> agents;
    // The largest agent radius the current crowd was set up for; paramsOf() clamps to it.
    float crowdRadius = 0;

    bool load(const std::vector<unsigned char>& bytes, float maxAgentRadius) {
        crowd.reset();
        query.reset();
        mesh.reset(dtAllocNavMesh());
        // Detour takes ownership of a dtAlloc'ed copy.
        auto* data = static_cast<unsigned char*>(dtAlloc(int(bytes.size()), DT_ALLOC_PERM));
        if (!mesh || !data) return false;
        std::memcpy(data, bytes.data(), bytes.size());
        // With DT_TILE_FREE_DATA the mesh frees the copy itself, but only once init has succeeded;
        // after a failure the copy still belongs to this function.
        if (dtStatusFailed(mesh->init(data, int(bytes.size()), DT_TILE_FREE_DATA))) {
            dtFree(data);
            mesh.reset();
            return false;
        }
        query.reset(dtAllocNavMeshQuery());
        crowd.reset(dtAllocCrowd());
        // At least one metre, so small bake radii still leave room for larger agents: bake()
        // passes twice the agent radius, so 0.3 gives max(1, 0.6) = 1 and 0.8 gives 1.6.
        crowdRadius = std::max(1.0f, maxAgentRadius);
        if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes)) || !crowd ||
            !crowd->init(kMaxAgents, crowdRadius, mesh.get())) {
            crowd.reset();
            query.reset();
            mesh.reset();
            return false;
        }
        filter.setIncludeFlags(kNavWalkFlag);
        return true;
    }
    // Null when there is no crowd or the agent is not in it, and the callers below take that as
    // the normal case of an agent off the mesh.
    const dtCrowdAgent* agent(const NavAgent& a) const {
        return crowd && a.slot_ >= 0 ? crowd->getAgent(a.slot_) : nullptr;
    }
};

NavSystem::NavSystem(Engine& engine, std::string cacheDir, std::string shippedDir)
    : engine_(engine), cacheDir_(std::move(cacheDir)), shippedDir_(std::move(shippedDir)), impl_(std::make_unique<Impl>()) {}

// Agents may outlive the system, so their pointers back to it are cleared here.
NavSystem::~NavSystem() {
    for (NavAgent* a : impl_->agents) a->system_ = nullptr, a->slot_ = -1;
}

bool NavSystem::hasMesh() const { return impl_->mesh != nullptr; }

// Reads tile 0 alone, because a mesh is loaded from a single tile. The caller gets a copy that
// stays valid after the next bake.
std::vector<unsigned char> NavSystem::meshData() const {
    const dtNavMesh* mesh = impl_->mesh.get();
    const dtMeshTile* tile = mesh && mesh->getMaxTiles() > 0 ? mesh->getTile(0) : nullptr;
    if (!tile || !tile->data || tile->dataSize <= 0) return {};
    return {tile->data, tile->data + tile->dataSize};
}

NavBakeSettings NavSystem::settingsNow() const {
    if (auto* ns = engine_.findFirst<NavSettings>()) return ns->settings();
    return defaults_;
}

std::optional<std::vector<unsigned char>> NavSystem::readMeshFile(const std::string& file, std::uint64_t key,
                                                                   bool removeRefused) {
    FileContents f = readRegularFile(file, kMaxNavMeshFileBytes);
    if (f.status == FileStatus::Missing) return std::nullopt;
    NavMeshFileCheck check;
    // A file that exists but could not be read takes the same way out as one that fails decoding.
    // Only a missing file passes without a log line.
    check.problem = f.problem;
    if (f.read()) check = decodeNavMeshFile(f.bytes, key);
    if (check.accepted()) return std::move(check.tile);
    // A cached file is ours to replace; a shipped one belongs to the content and stays.
    std::string what = "navigation mesh: " + std::string(removeRefused ? "cached" : "shipped") + " file " + file +
                       " refused (" + check.problem + ")";
    std::error_code ec;
    // With the error code, remove() does not throw, and it returns true only when a file went, so
    // a failed removal merely changes the message.
    if (removeRefused) what += std::filesystem::remove(file, ec) ? "; removed, baking again" : "; baking again";
    else what += "; baking instead";
    engine_.log().error(what);
    return std::nullopt;
}

// A mesh is cached for the content it was baked from; once the content changed (an update, a
// changed level) the old keys' files would only pile up. Only names the cache gives its own
// files are touched: whatever else stands in the folder is not ours.
void NavSystem::pruneCache(std::uint64_t keep) {
    std::error_code ec;
    // A folder that cannot be opened sets ec and the loop never runs; an error while stepping ends
    // it early.
    for (std::filesystem::directory_iterator it(cacheDir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::uint64_t key = 0;
        const std::string name = it->path().filename().string();
        std::error_code kind, removed;
        // The type check has its own error code, so one unreadable entry is skipped instead of
        // ending the loop through ec. Temporary names match too, so leftovers of interrupted
        // writes under other keys go as well.
        if (!isNavMeshFileName(name, &key) || key == keep || !it->is_regular_file(kind)) continue;
        std::filesystem::remove(it->path(), removed);  // one that cannot go now goes at a later write
    }
}

bool NavSystem::bake() {
    // Cleared before anything can fail: otherwise a scene without a usable mesh would be baked
    // again at every frame. The scene events set it again.
    needsBake_ = false;
    // Agents leave while the crowd still exists, since a slot number means nothing in the next
    // crowd. frame() places them afresh.
    for (NavAgent* a : impl_->agents) agentOff(*a);
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();

    const NavBakeSettings s = settingsNow();
    NavBakeInput in = gatherBakeInput(engine_);
    if (in.tris.empty()) {
        engine_.log().error("navigation mesh: the scene has no static colliders to bake from");
        return false;
    }
    const std::uint64_t key = bakeKey(in, s);
    const float maxRadius = s.agentRadius * 2;
    // Memory first, then the mesh shipped with the content, then one cached by an earlier
    // run; the bake is the fallback of all three.
    if (auto it = impl_->cache.find(key); it != impl_->cache.end()) {
        if (impl_->load(it->second, maxRadius)) {
            ++cacheHits_;
            return true;
        }
        // An entry that Detour refuses has to go, because emplace() below does not replace an
        // existing one.
        impl_->cache.erase(it);
    }
    const std::string name = navMeshFileName(key);
    if (!shippedDir_.empty())
        if (auto tile = readMeshFile(joinPath(shippedDir_, name), key, false); tile && impl_->load(*tile, maxRadius)) {
            ++shippedLoads_;
            // The tile can be moved from here because load() gave Detour its own copy.
            impl_->cache.emplace(key, std::move(*tile));
            return true;
        }
    const std::string cached = cacheDir_.empty() ? std::string() : joinPath(cacheDir_, name);
    // A file that passes its checks but fails to load falls through to the bake, which then writes
    // the same name anew.
    if (!cached.empty())
        if (auto tile = readMeshFile(cached, key, true); tile && impl_->load(*tile, maxRadius)) {
            ++cacheHits_;
            impl_->cache.emplace(key, std::move(*tile));
            return true;
        }

    std::string why;
    std::vector<unsigned char> data = bakeTile(in, s, why);
    ++bakesDone_;
    // The tile is loaded before it is written, so data that Detour refuses reaches neither the
    // cache folder nor memory.
    if (data.empty() || !impl_->load(data, maxRadius)) {
        engine_.log().error("navigation mesh: bake failed (" + (why.empty() ? std::string("Detour refused the data") : why) + ")");
        return false;
    }
    if (!cached.empty()) {
        std::string err;
        std::error_code ec;
        std::filesystem::create_directories(cacheDir_, ec);
        // A failed write costs only the log line, as the mesh is already in use. Old files are
        // pruned only after a successful write.
        if (!writeFileAtomically(cached, encodeNavMeshFile(key, data), &err))
            engine_.log().error("navigation mesh: cannot write the cache file " + cached + ": " + err);
        else
            pruneCache(key);
    }
    impl_->cache.emplace(key, std::move(data));
    return true;
}

// Works apart from the loaded mesh and the caches, so agents are not disturbed. It uses the same
// gathering, settings and key as bake(), so the returned name is the one bake() looks for when the
// scene and settings are the same.
std::optional<NavSystem::MeshFile> NavSystem::bakeFile() const {
    NavBakeInput in = gatherBakeInput(engine_);
    if (in.tris.empty()) return std::nullopt;
    const NavBakeSettings s = settingsNow();
    std::string why;
    std::vector<unsigned char> tile = bakeTile(in, s, why);
    if (tile.empty()) return std::nullopt;
    const std::uint64_t key = bakeKey(in, s);
    return MeshFile{navMeshFileName(key), encodeNavMeshFile(key, tile)};
}

std::optional<Vec3> NavSystem::nearestPoint(Vec3 p, float reach) const {
    if (!impl_->query) return std::nullopt;
    // Half extents of the search box: a reach of 2 looks 2 m to each side and 4 m up and down.
    const float ext[3] = {reach, reach * 2, reach};
    dtPolyRef ref = 0;
    float out[3];
    // Detour reports success even when the box holds no polygon and then leaves the reference at
    // 0, so both are tested.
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
    // A partial route counts as success in Detour and passes this test. findStraightPath then
    // pulls the end point onto the last polygon of the route.
    if (dtStatusFailed(q->findPath(a, b, pa, pb, &impl_->filter, polys, &npolys, 256)) || npolys == 0) return out;
    float straight[256 * 3];
    int n = 0;
    q->findStraightPath(pa, pb, polys, npolys, straight, nullptr, nullptr, &n, 256);
    for (int i = 0; i < n; ++i) out.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return out;
}

// ---- agents ----

void NavSystem::registerAgent(NavAgent& a) {
    // An agent that already has a system is left alone, which keeps the list free of duplicates.
    if (a.system_) return;
    a.system_ = this;
    impl_->agents.push_back(&a);
}

void NavSystem::unregisterAgent(NavAgent& a) {
    agentOff(a);
    std::erase(impl_->agents, &a);
    a.system_ = nullptr;
}

// May be called repeatedly and without a crowd. Clearing targetSent_ makes frame() send the
// destination again once the agent has a new slot.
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
    // Ranges scale with the clamped radius: at 0.5 m an agent looks 1 m around itself when alone
    // and 6 m in company, and shortens its path over 15 m. separationWeight takes effect only with
    // the separation flag.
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
    // The offset is taken off for the search and added again when writing: with baseOffset 1, an
    // object at height 3 is looked for on the mesh around height 2.
    Vec3 pos = a.object().transform().position() - Vec3(0, a.baseOffset, 0);
    auto onMesh = nearestPoint(pos, std::max(1.0f, a.radius * 2));
    if (!onMesh) {
        // The slot stays -1, so frame() tries again at each step; the flag holds the log to one
        // line until a placement succeeds. The full crowd below shares it.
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
    // Read back from the transform, not taken from the mesh point, so that rounding in setPosition
    // is not mistaken by frame() for a move made by other code.
    a.lastWritten_ = a.object().transform().position();
}

// Needs an agent that already has a slot. On false the caller leaves targetSent_ unset, so the
// lookup is repeated at the next frame while the error is logged once.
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

// Adds up the legs through the corners the crowd knows. From (0,0,0) by corners (3,0,0) and
// (3,0,4) that is 3 + 4 = 7. An agent outside the crowd gets the straight line to its destination.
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
    // The crowd keeps only the next few corners. When the last one is not the end of the path, the
    // rest is counted as a straight line, so a winding path can be longer than the result: with
    // the goal at (3,0,10), the 7 above becomes 13.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(goal - prev);
    return d;
}

// False while the crowd is still working on a request, so a destination just set does not show a
// path at once.
bool NavSystem::hasPath(const NavAgent& a) const {
    const dtCrowdAgent* ag = impl_->agent(a);
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
}

Vec3 NavSystem::velocity(const NavAgent& a) const {
    const dtCrowdAgent* ag = impl_->agent(a);
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

namespace {
// The crowd carries velocities from one step to the next: vel is where the next update starts and
// dvel what it aims for, so clearing one alone would leave some motion.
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
    // Fetched after the bake, which replaces the crowd.
    dtCrowd* crowd = impl_->crowd.get();
    if (!crowd) return;
    int onMesh = 0;
    // Counts enabled agents whether or not they found a place on the mesh, so one standing off it
    // still counts as company for the others.
    for (NavAgent* a : agents) onMesh += a->isActiveAndEnabled() ? 1 : 0;
    for (NavAgent* a : agents) {
        if (!a->isActiveAndEnabled()) {
            agentOff(*a);
            continue;
        }
        // Code moved the object: the agent starts again from there.
        if (a->slot_ >= 0 && glm::length(a->object().transform().position() - a->lastWritten_) > 1e-4f) agentOff(*a);
        // Also catches an agent taken off just above, so a moved object is back in the crowd
        // within the same frame.
        if (a->slot_ < 0) place(*a);
        if (a->slot_ < 0) continue;
        // Sent at every frame, so changed speeds or sizes, and company coming or going, take
        // effect without a new slot.
        dtCrowdAgentParams p = paramsOf(*a, impl_->crowdRadius, onMesh == 1);
        crowd->updateAgentParameters(a->slot_, &p);
        if (!a->hasDestination_ || a->isStopped || a->arrived_) {
            // The crowd is told only if it had a target. With targetSent_ cleared, the destination
            // is sent again once the agent may walk.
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
        // Height is left out, so climbing a slope does not affect the heading. At 0.05 m/s or less
        // the direction means little and the agent keeps its facing.
        Vec3 v(ag->vel[0], 0, ag->vel[2]);
        if (a->updateRotation && glm::length(v) > 0.05f && dt > 0) {
            float want = std::atan2(v.x, v.z) * kRadToDeg;
            Vec3 f = t.forward();
            float have = std::atan2(f.x, f.z) * kRadToDeg;
            float turn = wrapAngle(want - have);
            // A negative angularSpeed would put the clamp's limits in the wrong order, which
            // std::clamp does not allow. At 120 degrees per second and dt 0.05 the step is 6, so a
            // wanted turn of 90 advances by 6.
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
            // Measured after the crowd's step. A stoppingDistance of 0 never sets arrived_ here;
            // once set, it keeps the loop above from sending the target again.
            if (a->stoppingDistance > 0 && remainingDistance(*a) <= a->stoppingDistance) {
                a->arrived_ = true;
                crowd->resetMoveTarget(a->slot_);
                a->targetSent_ = false;
            }
        }
    }
}

// Agents stay registered and the tiles in memory are kept, so a return to the same content loads
// without a bake.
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
    // When no agent is found, needsBake_ stays set and frame() bakes once one has registered.
    if (engine_.findFirst<NavAgent>(true)) bake();
}

}  // namespace engine
