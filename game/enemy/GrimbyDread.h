#pragma once
// What the player hears of Grimby besides his steps: a sting when a chase starts, and a
// heartbeat that grows louder the nearer he is. Both fall silent while he is held.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class Camera;
class NavAgent;
}  // namespace engine

namespace game {

class SwitchAIStates;

class GrimbyDread : public engine::Component {
public:
    engine::Ref<SwitchAIStates> sight;          // the sight switch: a chase starts when it sees the player
    engine::Ref<engine::NavAgent> agent;        // found on creation; held while it is stopped
    engine::Ref<engine::Camera> listener;       // the main camera, found on the first frame
    engine::Ref<engine::AudioSource> voice;     // flat source for the sting
    engine::Ref<engine::AudioSource> heartbeat; // flat source looping the heartbeat
    engine::AudioClipPtr chaseSting;
    // Seconds a chase must have been over before the next one stings again, so a player on the
    // edge of his sight is not stung at every step in and out of it.
    float stingRest = 4;
    float heartbeatRange = 14;  // metres: silent farther away
    float heartbeatNear = 2;    // metres: loudest this near
    float heartbeatVolume = 0;  // 0..1, this frame's
    int stings = 0;             // stings played since the scene began

    // The heartbeat's volume at a distance in metres: 0 from `range` out, rising to 1 at `near`.
    static float nearness(float distance, float near, float range);

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<GrimbyDread>& t);

private:
    bool chasing_ = false;
    double chaseEnded_ = -1e9;  // game clock
};

}  // namespace game
