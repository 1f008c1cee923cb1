#pragma once
// Walks its object over the navigation mesh toward the last destination it was given, every
// frame, turning toward its motion. Setting the same destination again changes nothing; it
// keeps walking when its driver stops setting one. An agent off the mesh or a destination it
// cannot reach is logged once and the agent stands or walks as near as it can.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class NavSystem;

class NavAgent : public Component {
public:
    ~NavAgent() override;

    float speed = 3.5f;            // metres per second
    float acceleration = 8.0f;     // metres per second²
    float angularSpeed = 120.0f;   // degrees per second
    float stoppingDistance = 0.0f; // metres short of the destination where it stops
    float radius = 0.5f;           // metres, for keeping apart from other agents
    float height = 2.0f;           // metres
    float baseOffset = 0.0f;       // height of the object's origin above the mesh (metres)
    bool isStopped = false;        // stands still, keeping its destination
    bool updateRotation = true;

    // False (logged once) when the point is not near the mesh; the old destination stays.
    // A destination that moved only a little from the one the path was planned for (under a
    // tenth of the way still to go, at most a metre, at least 5 cm) keeps the path: a chase sets
    // one every frame, and a new plan every frame is most of what a chase costs.
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Along the planned path; 0 without a destination.
    float remainingDistance() const;
    bool hasPath() const;
    bool isOnNavMesh() const { return slot_ >= 0; }
    Vec3 velocity() const;
    // Puts the agent at a point on the mesh at once.
    void warp(Vec3 position);
    void ResetPath();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeInfo<NavAgent>& t);

private:
    friend class NavSystem;
    NavSystem* system_ = nullptr;
    int slot_ = -1;               // crowd index while on the mesh
    Vec3 destination_{0};
    Vec3 sentDestination_{0};     // what the current path was planned for
    bool hasDestination_ = false;
    bool targetSent_ = false;     // the crowd walks toward destination_
    bool arrived_ = false;        // within stoppingDistance of destination_
    Vec3 lastWritten_{0};         // the position we gave the object
    bool loggedOffMesh_ = false, loggedBadDestination_ = false, loggedUnreachable_ = false;
};

}  // namespace engine
