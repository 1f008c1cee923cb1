// The floor under the game's chase frame: bare Bullet and Detour doing the work one 50 Hz
// frame of bench/scenarios/chase.scn asks of them, with none of the engine around them.
//
// Set-up (not timed) loads the level through the engine only to read what it holds: every
// collider's shape and world placement, the baked navigation mesh, the keys and Grimby's start.
// Each timed frame then does what the game's frame does in the libraries:
//   - one physics step of a world with those colliders, the player's capsule a dynamic body
//     (no rotation) steered by velocity, Grimby's kill sphere a kinematic trigger moved to him;
//   - the contact manifolds read for touches, as the game does after each step;
//   - four rays (the look-at reset ray of 25 m, the door and key rays of 5 m, a step ray);
//   - Grimby's sight test: a sphere over the whole house, filtered to the player's layer;
//   - one crowd update, the destination re-sent when the player moved more than a tenth of
//     the way still to go, and Grimby stopping 1.5 m short, as the game's agent does.
// The player walks the navigation mesh from key to key. Compare the time a frame takes here
// with the game's (bench/chase_floor.sh runs both).
//
// Two figures, each timed as the game's --profile times its frames (the steady clock):
//   - BM_BareChaseFrame: p50_us, the median frame of a built world (against the game's p50);
//   - BM_BareChaseMinute: the floor building its world (Bullet objects from the level's shapes,
//     the mesh from its bytes, the crowd: build_us) and then running the minute's frames:
//     mean_us is that whole time over the frames, against the game's mean, which counts its
//     load frame. The level's shapes come from memory (read through the engine beforehand),
//     where the game reads and builds its scene file.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/interaction/Interactable.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kGroupStatic = 1, kGroupPlayer = 2, kGroupTrigger = 4;
constexpr float kWalkSpeed = 3.0f;  // metres per second, about the controller's walk
constexpr float kEyeHeight = 0.6f;  // metres above the body's centre

btVector3 bt(engine::Vec3 v) { return {v.x, v.y, v.z}; }

// What the level holds, read once through the engine.
struct LevelCopy {
    struct Shape {
        engine::ShapeParams params;
        engine::Vec3 scale{1};
        engine::Vec3 position{0};
        engine::Quat rotation{1, 0, 0, 0};
        bool trigger = false;
        bool player = false;
    };
    std::vector<Shape> shapes;
    std::vector<unsigned char> navData;
    std::vector<engine::Vec3> keys;
    engine::Vec3 playerStart{0}, grimbyStart{0};
    float playerRadius = 0.5f, playerHeight = 2.0f;
};

LevelCopy readLevel() {
    app::Options options;
    options.scene = 1;
    app::GameSetup game(options);
    if (!game.start()) {
        std::fprintf(stderr, "the level could not be loaded\n");
        std::abort();
    }
    engine::Engine& e = game.engine();
    for (int i = 0; i < 3; ++i) e.runFrame(kStep);
    LevelCopy level;
    for (engine::Collider* c : e.findAll<engine::Collider>()) {
        if (!c->isActiveAndEnabled()) continue;
        const engine::Transform& t = c->object().transform();
        LevelCopy::Shape s{c->shapeParams(), t.lossyScale(), t.position(), t.rotation(), c->isTrigger, false};
        if (c->object().getComponent<engine::RigidBody>()) {
            s.player = true;
            level.playerStart = t.position();
            level.playerRadius = s.params.radius;
            level.playerHeight = s.params.height;
        }
        if (s.params.kind != engine::ShapeKind::Mesh) level.shapes.push_back(s);
    }
    for (auto* k : e.findAll<game::Interactable>()) level.keys.push_back(k->object().transform().position());
    if (auto* g = e.find("Grimby", true)) level.grimbyStart = g->transform().position();
    if (auto* nav = e.findSystem<engine::NavSystem>()) level.navData = nav->meshData();
    if (level.navData.empty() || level.keys.size() < 2) {
        std::fprintf(stderr, "the level has no navigation mesh or too few keys\n");
        std::abort();
    }
    return level;
}

struct Floor {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRigidBody* player = nullptr;
    btCollisionObject* kill = nullptr;

    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    dtQueryFilter filter;
    int grimby = -1;
    float sent[3] = {0, 0, 0};
    bool targetSent = false;

    std::vector<engine::Vec3> route;  // the player's walk, corner to corner
    size_t next = 1;
    int touching = 0;

    ~Floor() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    btCollisionShape* shapeOf(const LevelCopy::Shape& s) {
        const engine::Vec3 a = glm::abs(s.scale);
        std::unique_ptr<btCollisionShape> shape;
        switch (s.params.kind) {
            case engine::ShapeKind::Box:
                shape = std::make_unique<btBoxShape>(bt(glm::max(s.params.size * a * 0.5f, engine::Vec3(0.001f))));
                break;
            case engine::ShapeKind::Sphere:
                shape = std::make_unique<btSphereShape>(std::max(0.001f, s.params.radius * std::max({a.x, a.y, a.z})));
                break;
            default: {
                float r = std::max(0.001f, s.params.radius * std::max(a.x, a.z));
                shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.params.height * a.y - 2 * r));
            }
        }
        btCollisionShape* used = shape.get();
        shapes.push_back(std::move(shape));
        if (s.params.center != engine::Vec3(0)) {
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            btTransform t;
            t.setIdentity();
            t.setOrigin(bt(s.params.center * s.scale));
            compound->addChildShape(t, used);
            used = compound.get();
            shapes.push_back(std::move(compound));
        }
        return used;
    }

    explicit Floor(const LevelCopy& level) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const auto& s : level.shapes) {
            btTransform t;
            t.setOrigin(bt(s.position));
            t.setRotation(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w));
            if (s.player) {
                btCollisionShape* shape = shapeOf(s);
                btVector3 inertia(0, 0, 0);
                shape->calculateLocalInertia(1, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
                auto body = std::make_unique<btRigidBody>(info);
                body->setWorldTransform(t);
                body->setAngularFactor(0);
                body->forceActivationState(DISABLE_DEACTIVATION);
                player = body.get();
                world.addRigidBody(body.get(), kGroupPlayer, kGroupStatic | kGroupTrigger);
                objects.push_back(std::move(body));
                continue;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapeOf(s));
            o->setWorldTransform(t);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
            o->forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), s.trigger ? kGroupTrigger : kGroupStatic, kGroupPlayer);
            objects.push_back(std::move(o));
        }
        // Grimby's kill volume: a kinematic trigger sphere that follows him.
        auto sphere = std::make_unique<btSphereShape>(0.9f);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(sphere.get());
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(DISABLE_DEACTIVATION);
        kill = o.get();
        world.addCollisionObject(o.get(), kGroupTrigger, kGroupPlayer);
        shapes.push_back(std::move(sphere));
        objects.push_back(std::move(o));

        auto* data = static_cast<unsigned char*>(dtAlloc(int(level.navData.size()), DT_ALLOC_PERM));
        std::memcpy(data, level.navData.data(), level.navData.size());
        if (dtStatusFailed(mesh->init(data, int(level.navData.size()), DT_TILE_FREE_DATA)) ||
            dtStatusFailed(query->init(mesh, 4096)) || !crowd->init(128, 1.0f, mesh)) {
            std::fprintf(stderr, "the navigation mesh does not load\n");
            std::abort();
        }
        filter.setIncludeFlags(1);
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 4.5f;
        p.collisionQueryRange = p.radius * 2;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        p.obstacleAvoidanceType = 1;
        float at[3];
        dtPolyRef ref = 0;
        const float ext[3] = {2, 4, 2};
        query->findNearestPoly(&level.grimbyStart.x, ext, &filter, &ref, at);
        grimby = crowd->addAgent(at, &p);
    }

    // The player's walk, through the keys in turn over the mesh: the floor's stand-in for the
    // scenario's script, so not part of building the world.
    void planWalk(const LevelCopy& level) {
        engine::Vec3 from = level.playerStart;
        for (size_t k = 0; k < level.keys.size() * 3; ++k) {
            const engine::Vec3 to = level.keys[(k * 5) % level.keys.size()];
            appendPath(from, to);
            from = to;
        }
    }

    void appendPath(engine::Vec3 from, engine::Vec3 to) {
        const float ext[3] = {2, 4, 2};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->findNearestPoly(&from.x, ext, &filter, &a, pa);
        query->findNearestPoly(&to.x, ext, &filter, &b, pb);
        dtPolyRef polys[256];
        int n = 0;
        if (!a || !b || dtStatusFailed(query->findPath(a, b, pa, pb, &filter, polys, &n, 256)) || n == 0) return;
        float corners[3 * 64];
        int count = 0;
        query->findStraightPath(pa, pb, polys, n, corners, nullptr, nullptr, &count, 64);
        for (int i = 0; i < count; ++i) route.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    }

    engine::Vec3 playerAt() const {
        const btVector3& o = player->getWorldTransform().getOrigin();
        return {float(o.x()), float(o.y()), float(o.z())};
    }

    void frame() {
        // The controller: walk toward the next corner of the route.
        engine::Vec3 at = playerAt();
        engine::Vec3 to = route[next];
        engine::Vec3 flat{to.x - at.x, 0, to.z - at.z};
        if (glm::length(flat) < 0.3f) {
            next = next + 1 < route.size() ? next + 1 : 1;
            to = route[next];
            flat = {to.x - at.x, 0, to.z - at.z};
        }
        const engine::Vec3 dir = glm::length(flat) > 1e-4f ? glm::normalize(flat) : engine::Vec3(0, 0, 1);
        const btVector3 v = player->getLinearVelocity();
        player->setLinearVelocity(btVector3(dir.x * kWalkSpeed, v.y(), dir.z * kWalkSpeed));

        // Grimby and his kill volume.
        const dtCrowdAgent* g = crowd->getAgent(grimby);
        btTransform kt;
        kt.setIdentity();
        kt.setOrigin(btVector3(g->npos[0], g->npos[1] + 1, g->npos[2]));
        kill->setWorldTransform(kt);
        kill->setInterpolationWorldTransform(kt);
        world.updateSingleAabb(kill);

        world.stepSimulation(kStep, 0, kStep);
        touching = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0.01f) ++touching;
        }

        // Rays from the eye: the look-at reset, the door, the key, and a step ray at the feet.
        at = playerAt();
        const btVector3 eye = bt(at + engine::Vec3(0, kEyeHeight, 0));
        const btVector3 look = bt(dir);
        for (float reach : {25.0f, 5.0f, 5.0f}) {
            btCollisionWorld::ClosestRayResultCallback ray(eye, eye + look * reach);
            world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            benchmark::DoNotOptimize(ray.m_closestHitFraction);
        }
        const btVector3 feet = bt(at - engine::Vec3(0, 0.9f, 0));
        btCollisionWorld::ClosestRayResultCallback step(feet, feet + look * 0.65f);
        world.rayTest(step.m_rayFromWorld, step.m_rayToWorld, step);

        // Grimby's sight: a sphere over the house, which only the player's layer answers.
        struct Sight : btCollisionWorld::ContactResultCallback {
            bool found = false;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (cp.getDistance() <= 0) found = true;
                return 0;
            }
        } sight;
        sight.m_collisionFilterGroup = kGroupTrigger;
        sight.m_collisionFilterMask = kGroupPlayer;
        btSphereShape range(1000);
        btCollisionObject probe;
        probe.setCollisionShape(&range);
        probe.setWorldTransform(kt);
        world.contactTest(&probe, sight);

        // The chase: the destination follows the player; a new plan only when it moved enough.
        float target[3] = {at.x, at.y, at.z};
        const float toGo = std::hypot(target[0] - g->npos[0], target[2] - g->npos[2]);
        const float slack = std::clamp(0.1f * toGo, 0.05f, 1.0f);
        const float moved = std::hypot(target[0] - sent[0], target[1] - sent[1], target[2] - sent[2]);
        if (sight.found && toGo > 1.5f && (!targetSent || moved > slack)) {
            const float ext[3] = {2, 4, 2};
            dtPolyRef ref = 0;
            float onMesh[3];
            query->findNearestPoly(target, ext, &filter, &ref, onMesh);
            if (ref) {
                crowd->requestMoveTarget(grimby, ref, onMesh);
                std::memcpy(sent, target, sizeof sent);
                targetSent = true;
            }
        } else if (targetSent && toGo <= 1.5f) {
            crowd->resetMoveTarget(grimby);
            targetSent = false;
        }
        crowd->update(kStep, nullptr);
    }
};

constexpr int kMinuteFrames = 3000;  // as many frames as the chase scenario's minute

using Clock = std::chrono::steady_clock;
double microsecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

const LevelCopy& level() {
    static const LevelCopy copy = readLevel();
    return copy;
}

void BM_BareChaseFrame(benchmark::State& state) {
    Floor floor(level());
    floor.planWalk(level());
    for (int i = 0; i < 50; ++i) floor.frame();
    std::vector<double> frames;
    frames.reserve(kMinuteFrames);
    for (auto _ : state) {
        const Clock::time_point t = Clock::now();
        floor.frame();
        frames.push_back(microsecondsSince(t));
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["p50_us"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["touching"] = floor.touching;
}
BENCHMARK(BM_BareChaseFrame)->Iterations(kMinuteFrames)->Unit(benchmark::kMicrosecond);

void BM_BareChaseMinute(benchmark::State& state) {
    level();  // read through the engine once, outside the timing
    for (auto _ : state) {
        const Clock::time_point t = Clock::now();
        Floor floor(level());
        const double build = microsecondsSince(t);
        floor.planWalk(level());
        const Clock::time_point run = Clock::now();
        for (int i = 0; i < kMinuteFrames; ++i) floor.frame();
        const double total = build + microsecondsSince(run);
        state.counters["build_us"] = build;
        state.counters["mean_us"] = total / kMinuteFrames;
    }
}
BENCHMARK(BM_BareChaseMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
