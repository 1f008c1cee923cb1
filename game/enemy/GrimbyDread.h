#pragma once
// What the player hears of Grimby besides his steps: a sting when a chase starts, and a
// heartbeat that grows louder and quicker the nearer he is. Both fall silent while he is held.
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
    // Flat source holding one beat; each beat restarts it, at the pace his nearness sets (it
    // never loops by itself, or the clip's own length would set the pace).
    engine::Ref<engine::AudioSource> heartbeat;
    engine::AudioClipPtr chaseSting;
    // Seconds a chase must have been over before the next one stings again, so a player on the
    // edge of his sight is not stung at every step in and out of it.
    float stingRest = 4;
    float heartbeatRange = 14;  // metres: silent farther away
    float heartbeatNear = 2;    // metres: loudest this near
    float slowBeatsPerMinute = 60;  // beats per minute as he comes within range
    float fastBeatsPerMinute = 150; // beats per minute from `heartbeatNear` in
    float heartbeatVolume = 0;  // 0..1, this frame's
    float beatsPerMinute = 0;   // this frame's pace; 0 while silent
    int stings = 0;             // stings played since the scene began
    int beats = 0;              // heartbeats played since the scene began

    // The heartbeat's volume at a distance in metres: 0 from `range` out, rising to 1 at `near`.
    static float nearness(float distance, float near, float range);
    // Its pace in beats per minute at a distance: 0 from `range` out, then from `slow` rising
    // evenly with every metre he comes closer to `fast` at `near`.
    static float pace(float distance, float near, float range, float slow, float fast);

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<GrimbyDread>& t);

private:
    bool chasing_ = false;
    double chaseEnded_ = -1e9;  // game clock
    double lastBeat_ = -1e9;    // game clock
};

}  // namespace game
