#pragma once
// Scene data for the navigation mesh.
//
// NavWalkable marks geometry: the static solid colliders of its object and of everything below
// it go into the bake (walkable = false bakes them as obstacles that block but carry no mesh).
// A scene without any NavWalkable bakes from all of its static solid colliders.
// NavSettings, on any object of the scene, gives the agent size the mesh is baked for.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class NavWalkable : public Component {
public:
    bool walkable = true;
    static void describe(TypeInfo<NavWalkable>& t) { t.field("walkable", &NavWalkable::walkable); }
};

struct NavBakeSettings {
    float agentRadius = 0.5f;    // metres kept clear of walls
    float agentHeight = 2.0f;    // metres of headroom
    float agentMaxClimb = 0.4f;  // highest ledge walked up (metres)
    float agentMaxSlope = 45.0f; // steepest walkable slope (degrees)
    float cellSize = 0.2f;       // horizontal voxel size (metres)
    float cellHeight = 0.1f;     // vertical voxel size (metres)
    bool operator==(const NavBakeSettings&) const = default;
};

class NavSettings : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    NavBakeSettings settings() const {
        return {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight};
    }
    static void describe(TypeInfo<NavSettings>& t) {
        t.field("agentRadius", &NavSettings::agentRadius)
            .field("agentHeight", &NavSettings::agentHeight)
            .field("agentMaxClimb", &NavSettings::agentMaxClimb)
            .field("agentMaxSlope", &NavSettings::agentMaxSlope)
            .field("cellSize", &NavSettings::cellSize)
            .field("cellHeight", &NavSettings::cellHeight);
    }
};

}  // namespace engine
