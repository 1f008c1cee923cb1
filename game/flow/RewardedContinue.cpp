#include "game/flow/RewardedContinue.h"

#include <cstddef>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/enemy/GrimbyScare.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/GrimbyKillTriggerScript.h"
#include "game/flow/PauseManager.h"
#include "game/flow/PlayFreeze.h"
#include "sdk/ADManager.h"

namespace game {

void RewardedContinue::WatchVideo() {
    if (used || !PauseManager::isDead) return;
    sdk::ADManager& ad = *sdk::ADManager::_instance;
    // The bridge pays a video at once on a channel without ads: a free second life that the
    // hidden button is there to prevent, so the offer stays closed even when pressed anyway.
    if (ad.ggtype == 0) {
        object().setActive(false);
        return;
    }
    used = true;
    object().setActive(false);
    engine::Ref<RewardedContinue> self(this);
    ad.showVideo([self] { if (RewardedContinue* s = self.get()) s->Continue(); },
                 [self] { if (RewardedContinue* s = self.get()) s->NoReward(); });
}

void RewardedContinue::Continue() {
    if (!PauseManager::isDead) return;
    GrimbyKillTriggerScript& kill = *killTrigger;
    GrimbyPatrolling& patrol = *grimby;
    const engine::Vec3 at = player->transform().position();

    // Farthest by straight distance: the patrol points are spread through the rooms, and the
    // farthest one is also far along the corridors.
    int farthest = -1;
    float best = -1;
    for (std::size_t i = 0; i < patrol.patrolPoints.size(); ++i) {
        engine::SceneObject* p = patrol.patrolPoints[i].get();
        if (!p) continue;
        const float d = glm::length(p->transform().position() - at);
        if (d > best) best = d, farthest = int(i);
    }
    if (farthest < 0) throw engine::MissingReference("Grimby has no patrol point to be sent to");
    engine::NavAgent* agent = patrol.agent.get();
    if (!agent) agent = patrol.object().getComponent<engine::NavAgent>();
    if (!agent) throw engine::MissingReference("Grimby has no navigation agent");
    agent->warp(patrol.patrolPoints[std::size_t(farthest)]->transform().position());
    agent->ResetPath();
    patrol.patrolPointIndex = farthest;

    // The scare holds the view on him and makes his volume ignore a new catch while it lasts:
    // left set, the next catch would freeze the game with no panel.
    if (GrimbyScare* scare = kill.scare.get()) scare->scaring = false;
    PauseManager::isDead = false;
    freezePlay(kill.flashLightScript, kill.grimbyPatrolling, kill.grimbyChasePlayer, kill.flashLightSway, kill.trevant,
               false);
    kill.gameoverui->setActive(false);
    for (const auto& control : gameManager->ObjectOff) control->setActive(true);
    engine().log().info("Continue after a rewarded video: Grimby sent to patrol point " +
                        std::to_string(farthest + 1));
}

void RewardedContinue::NoReward() { engine().log().info("No reward: the defeat stands"); }

void RewardedContinue::describe(engine::TypeInfo<RewardedContinue>& t) {
    t.field("killTrigger", &RewardedContinue::killTrigger)
        .field("gameManager", &RewardedContinue::gameManager)
        .field("grimby", &RewardedContinue::grimby)
        .field("player", &RewardedContinue::player)
        .field("used", &RewardedContinue::used)
        .method("WatchVideo", &RewardedContinue::WatchVideo)
        .method("Continue", &RewardedContinue::Continue)
        .method("NoReward", &RewardedContinue::NoReward);
}

}  // namespace game
