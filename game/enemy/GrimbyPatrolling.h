#pragma once
// The enemy's patrol: the points in array order, round and round. A point counts as reached
// strictly inside 5 m; the index survives chases, so the patrol resumes toward the same point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class NavAgent;
class SceneObject;
}  // namespace engine

namespace game {

class GrimbyPatrolling : public engine::Component {
public:
    static constexpr float kReachDistance = 5;  // metres

    std::vector<engine::Ref<engine::SceneObject>> patrolPoints;
    engine::Ref<engine::NavAgent> agent;  // the agent on this object, found on creation
    int patrolPointIndex = 0;
    float dist = 0;  // metres to the current point, measured this frame

    void onCreate() override;
    void onFrame() override;

    void IncrementIndex();

    static void describe(engine::TypeInfo<GrimbyPatrolling>& t);

private:
    bool warnedEmpty_ = false;
};

}  // namespace game
