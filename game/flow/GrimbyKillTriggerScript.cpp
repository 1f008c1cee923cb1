/*
 * Turns a catch into a defeat in two stages. Defeat records the outcome and freezes play at once;
 * showDefeat then brings up the panel, arms the interstitial and informs the game controller. An
 * active scare puts a timed sequence between the two stages, otherwise they run back to back.
 */
#include "game/flow/GrimbyKillTriggerScript.h"

#include "engine/core/Engine.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/enemy/GrimbyScare.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/PauseManager.h"
#include "game/flow/PlayFreeze.h"
#include "game/player/FlashLight.h"
#include "game/player/Trevant.h"
#include "kits/menu/BlurManager.h"
#include "kits/menu/ModalWindowManager.h"

namespace game {

void GrimbyKillTriggerScript::onTriggerEnter(engine::Collider&) { Defeat(); }

void GrimbyKillTriggerScript::Defeat() {
    // Set before the freeze because UnpauseGame reads it: resuming from the pause menu then leaves
    // play frozen instead of undoing the defeat.
    PauseManager::isDead = true;
    freezePlay(flashLightScript, grimbyPatrolling, grimbyChasePlayer, flashLightSway, trevant, true);
    if (GrimbyScare* s = scare.get(); s && s->isActiveAndEnabled()) {
        // Looming over the player he may leave and enter his own volume again: the panel of
        // this catch is already on its way.
        if (s->scaring) return;
        s->Begin();
        // The scare's length is passed by value, so the sequence needs nothing from the scare
        // while it waits. With seconds at 3, the panel follows about 3 s after the catch.
        engine().startSequence(*this, ShowDefeatAfter(s->seconds));
        return;
    }
    showDefeat();
}

engine::Sequence GrimbyKillTriggerScript::ShowDefeatAfter(float seconds) {
    co_await engine::waitSeconds(seconds);
    // Looked up again after the wait, since the reference may have emptied meanwhile; the panel is
    // shown either way.
    if (GrimbyScare* s = scare.get()) s->End();
    showDefeat();
}

void GrimbyKillTriggerScript::showDefeat() {
    gameoverui->setActive(true);
    armInterstitial(engine(), kTagDefeat);
    if (GAmeManger* gm = engine().findFirst<GAmeManger>()) gm->GameLoss();
    else throw engine::MissingReference("no active GAmeManger in the scene");
}

void GrimbyKillTriggerScript::describe(engine::TypeInfo<GrimbyKillTriggerScript>& t) {
    t.field("gameoverui", &GrimbyKillTriggerScript::gameoverui)
        .field("blurManager", &GrimbyKillTriggerScript::blurManager)
        .field("modalWindowManager", &GrimbyKillTriggerScript::modalWindowManager)
        .field("flashLightScript", &GrimbyKillTriggerScript::flashLightScript)
        .field("grimbyPatrolling", &GrimbyKillTriggerScript::grimbyPatrolling)
        .field("grimbyChasePlayer", &GrimbyKillTriggerScript::grimbyChasePlayer)
        .field("flashLightSway", &GrimbyKillTriggerScript::flashLightSway)
        .field("trevant", &GrimbyKillTriggerScript::trevant)
        .field("scare", &GrimbyKillTriggerScript::scare)
        .method("Defeat", &GrimbyKillTriggerScript::Defeat);
}

}  // namespace game
