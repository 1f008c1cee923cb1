#pragma once
// Navigation: the mesh baked from the scene's static colliders (Recast) and the agents that
// walk it (DetourCrowd). Recast and Detour types stay inside the system.
//
// The mesh is needed when a scene has loaded, or at the first frame that has agents. Meshes
// are named by what they are baked from (bakeKey: the scene's static colliders and the
// settings), and taken, in this order, from memory (kept for the life of the system), from
// shippedDir (the meshes the content tools bake for the content), from cacheDir (files an
// earlier run baked), or baked then and there and written to cacheDir, whose files of other
// keys are then removed. A file in either folder
// is used only once it has proved itself (NavMeshFile.h); a refused one costs one error line,
// and a refused cached file is removed. A level changed since its mesh was shipped is named by
// other content, so it is baked, never given the stale mesh.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/nav/NavSettings.h"

namespace engine {

class Engine;
class NavAgent;

class NavSystem : public System {
public:
    explicit NavSystem(Engine& engine, std::string cacheDir = {}, std::string shippedDir = {});
    ~NavSystem() override;

    // Used when the scene has no NavSettings.
    void setDefaultSettings(NavBakeSettings s) { defaults_ = s; }
    // Bakes (or takes from the cache) the mesh of the scene as it is now. False, logged, when
    // there is nothing walkable.
    bool bake();
    bool hasMesh() const;
    int bakesDone() const { return bakesDone_; }      // real Recast builds
    int cacheHits() const { return cacheHits_; }      // from memory or the cache folder
    int shippedLoads() const { return shippedLoads_; }

    // The file of the scene's mesh as it is now, baked afresh past every cache: what the
    // content tools ship. Nothing when there is nothing to bake or the bake fails.
    struct MeshFile {
        std::string name;   // navMeshFileName of its key
        std::string bytes;
    };
    std::optional<MeshFile> bakeFile() const;
    // The nearest mesh point within `reach` metres (horizontally; twice that vertically).
    std::optional<Vec3> nearestPoint(Vec3 p, float reach = 2.0f) const;
    // Corner points of a path over the mesh, start and end included; empty when either end has
    // no mesh polygon within 2 m horizontally (4 m vertically) or no mesh is baked. Limits: the
    // route keeps at most 256 polygons and the result at most 256 corners. A path can be
    // partial, without saying so: when the goal cannot be reached (another island) it ends at
    // the reachable point nearest the goal, and when the route needs more than 256 polygons or
    // corners it ends where they run out. A caller that needs the goal compares the last corner
    // with it.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    // The mesh as Detour's tile data (what a Detour mesh is initialised from); empty without
    // one. For tools and benchmarks that work with the bare library.
    std::vector<unsigned char> meshData() const;

    void frame(float dt) override;
    void sceneUnloading() override;
    void sceneLoaded() override;

    void registerAgent(NavAgent& a);
    void unregisterAgent(NavAgent& a);
    // Crowd access for agents.
    void agentOff(NavAgent& a);
    bool sendTarget(NavAgent& a);
    float remainingDistance(const NavAgent& a) const;
    bool hasPath(const NavAgent& a) const;
    Vec3 velocity(const NavAgent& a) const;

private:
    struct Impl;
    void place(NavAgent& a);
    NavBakeSettings settingsNow() const;
    // The tile of a mesh file that proves itself, or nothing (logged when refused).
    std::optional<std::vector<unsigned char>> readMeshFile(const std::string& file, std::uint64_t key, bool removeRefused);
    // Removes the cache folder's mesh files of every key but this one.
    void pruneCache(std::uint64_t keep);

    Engine& engine_;
    std::string cacheDir_, shippedDir_;
    NavBakeSettings defaults_;
    std::unique_ptr<Impl> impl_;
    bool needsBake_ = true;
    int bakesDone_ = 0, cacheHits_ = 0, shippedLoads_ = 0;
};

}  // namespace engine
