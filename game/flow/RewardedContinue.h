#pragma once
// "Watch a video to continue": the defeat panel's ad-only offer. A completed rewarded video
// undoes the defeat where it happened — the player stands where Grimby caught them, with every
// key they held — and sends Grimby to the patrol point farthest from the player. A video closed
// early or failed leaves the defeat as it was. One offer per game: the level's next load makes
// a fresh one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}

namespace game {

class GAmeManger;
class GrimbyKillTriggerScript;
class GrimbyPatrolling;

class RewardedContinue : public engine::Component {
public:
    engine::Ref<GrimbyKillTriggerScript> killTrigger;  // its defeat is what a reward undoes
    engine::Ref<GAmeManger> gameManager;               // its controls come back
    engine::Ref<GrimbyPatrolling> grimby;               // patrol points and the agent to send away
    engine::Ref<engine::SceneObject> player;            // where the player stands
    bool used = false;                                  // the offer of this game has been taken

    // Bound to the offer's button: asks the bridge for a rewarded video. Without ads (channel
    // type 0) the bridge would reward at once, so nothing is asked and the offer goes away;
    // a used offer or one made with no defeat standing asks for nothing either.
    void WatchVideo();
    // The reward: the defeat undone. Ignored unless a defeat stands.
    void Continue();
    // Closed early or failed: the defeat stands.
    void NoReward();

    static void describe(engine::TypeInfo<RewardedContinue>& t);
};

}  // namespace game
