#pragma once
// Grimby's body follows his feet: the figure's animation controller plays "Idle", "Walk" or
// "Chase" by his speed over the ground, and his footsteps sound while he moves. Held (his agent
// stopped by the pause menu, an outcome or a dialog) he freezes in the pose he is in and his
// steps fall silent at once; let go, both carry on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace engine

namespace game {

class GrimbyGait : public engine::Component {
public:
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kWalk = "Walk";
    static constexpr const char* kChase = "Chase";

    engine::Ref<engine::NavAgent> agent;         // found on creation: the agent on the same object
    engine::Ref<engine::Animator> animator;      // the figure's animation controller
    engine::Ref<engine::AudioSource> footsteps;  // his looping footsteps
    float walkFrom = 0.3f;   // metres per second over the ground: slower is standing
    float chaseFrom = 3.5f;  // metres per second: this fast or faster is chasing
    // Seconds he must be slow before he counts as standing, so a corner or the first step
    // after a hold does not flick his pose to standing and back.
    float standAfter = 0.25f;
    std::string state;       // the state now chosen
    bool held = false;       // the agent is held still

    // The state for a speed over the ground in metres per second.
    static const char* stateFor(float speed, float walkFrom, float chaseFrom);

    void onCreate() override;
    void onFrame() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<GrimbyGait>& t);

private:
    float slowFor_ = 0;  // game seconds below walkFrom
};

}  // namespace game
