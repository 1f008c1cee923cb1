#include "game/flow/GAmeManger.h"

#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "game/flow/PauseManager.h"
#include "game/flow/PlayFreeze.h"
#include "game/interaction/PlayerInteractions.h"
#include "game/player/Trevant.h"
#include "sdk/ADManager.h"

namespace game {

void armInterstitial(engine::Engine& engine, int tag) {
    if (sdk::ADManager* ad = sdk::ADManager::_instance.get()) {
        ad->showInsertDelay(kInterstitialDelay, tag);
        return;
    }
    engine.log().error("no ad bridge: interstitial " + engine::toText(tag) + " not armed");
}

namespace {
// Every object of the list, in order; a missing one ends the step like any missing reference.
void setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
    for (const auto& o : objects) o->setActive(on);
}
}  // namespace

void GAmeManger::onCreate() { instance = this; }

void GAmeManger::onFirstFrame() {
    HideController();
    engine().startSequence(*this, ChangeMouse());
    sdk::ADManager* ad = sdk::ADManager::_instance.get();
    if (!ad || !ad->hasMore) armInterstitial(engine(), kTagLevelStart);
}

void GAmeManger::onPhysicsStep() { timerCheck(); }

void GAmeManger::timerCheck() {
    if (!loopTime) return;
    // An outcome ends the reminder: its panel and interstitial would come over the outcome panel.
    if (PauseManager::isDead || PauseManager::isVictory) {
        loopTime = false;
        return;
    }
    // Under the pause menu the reminder waits for the resume: shown there, its Close would give
    // the controls back while the game is paused, and its interstitial would cover the menu.
    if (const PauseManager* pause = pause_.get(); pause && pause->_isPaused) return;
    // Expires only once strictly more than persistTime has passed. Both readings are of the
    // double clock (a startTime written from outside counts as it stands); the microsecond
    // absorbs the rounding of summed frame times, far below a physics step.
    const double start = float(startClock_) == startTime ? startClock_ : double(startTime);
    if (engine().clock().time() - start <= double(persistTime) + 1e-6) return;
    if (timercount != 0) return;

    auto& log = engine().log();
    if (isfirst) {
        log.info("第一次计时结束");
        isfirst = false;
        TimeOutPanel->setActive(true);
        setAll(ObjectOff, false);
        timercount += 1;
        armInterstitial(engine(), kTagFirstReminder);
        return;
    }
    log.info("第2+N次计时结束");
    timercount += 1;
    if (PlayerInteractions::Instance()->keysCollected > 0) {
        log.info("拾取至少1把钥匙");
        loopTime = false;
        return;
    }
    log.info("未拾取钥匙");
    setAll(ObjectOff, false);
    TimeOutPanel->setActive(true);
    armInterstitial(engine(), kTagLaterReminder);
}

void GAmeManger::Play() {
    beginPanel->setActive(false);
    continuePanel->setActive(true);
    armInterstitial(engine(), kTagPlay);
}

void GAmeManger::ContinuetoPlay() {
    continuePanel->setActive(false);
    showController();
    startTiming();
    loopTime = true;
    engine().log().info("计时开始");
}

void GAmeManger::CloseGotKeyBox() {
    GotKeyBox->setActive(false);
    showController();
    holdEnemyForDialog(engine(), false);
}

void GAmeManger::hideTimeOutPanel() {
    TimeOutPanel->setActive(false);
    showController();
    startTiming();
    timercount = 0;
    engine().log().info("重新计时");
}

void GAmeManger::startTiming() {
    startClock_ = engine().clock().time();
    startTime = float(startClock_);
    // Looked up once a timing, not at every step.
    pause_ = engine().findFirst<PauseManager>(true);
}

void GAmeManger::Restart() {
    engine().requestSceneLoad(kStartUpBuildIndex);
    armInterstitial(engine(), kTagRestart);
}

void GAmeManger::yszc() { sdk::ADManager::_instance->yszc(); }
void GAmeManger::more() { sdk::ADManager::_instance->more(); }

void GAmeManger::HideController() { setAll(ObjectOff, false); }
void GAmeManger::showController() { setAll(ObjectOff, true); }

void GAmeManger::GameWin() {
    setAll(ObjectOff, false);
    GotKeyBox->setActive(false);
    endReminder();
}

void GAmeManger::GameLoss() {
    setAll(ObjectOff, false);
    GotKeyBox->setActive(false);
    endReminder();
}

void GAmeManger::endReminder() {
    loopTime = false;
    TimeOutPanel->setActive(false);
}

engine::Sequence GAmeManger::ChangeMouse() {
    co_await engine::waitSeconds(kSensitivityDelay);
    trevant->mouseSensitivity = kStartSensitivity;
}

void GAmeManger::describe(engine::TypeInfo<GAmeManger>& t) {
    t.field("beginPanel", &GAmeManger::beginPanel)
        .field("continuePanel", &GAmeManger::continuePanel)
        .field("TimeOutPanel", &GAmeManger::TimeOutPanel)
        .field("GotKeyBox", &GAmeManger::GotKeyBox)
        .field("ObjectOff", &GAmeManger::ObjectOff)
        .field("trevant", &GAmeManger::trevant)
        .field("persistTime", &GAmeManger::persistTime)
        .field("startTime", &GAmeManger::startTime)
        .field("isfirst", &GAmeManger::isfirst)
        .field("loopTime", &GAmeManger::loopTime)
        .field("timercount", &GAmeManger::timercount)
        .method("Play", &GAmeManger::Play)
        .method("ContinuetoPlay", &GAmeManger::ContinuetoPlay)
        .method("CloseGotKeyBox", &GAmeManger::CloseGotKeyBox)
        .method("hideTimeOutPanel", &GAmeManger::hideTimeOutPanel)
        .method("Restart", &GAmeManger::Restart)
        .method("yszc", &GAmeManger::yszc)
        .method("more", &GAmeManger::more)
        .method("HideController", &GAmeManger::HideController)
        .method("GameWin", &GAmeManger::GameWin)
        .method("GameLoss", &GAmeManger::GameLoss);
}

}  // namespace game
