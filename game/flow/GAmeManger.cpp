#include "game/flow/GAmeManger.h"

#include "engine/core/Engine.h"
#include "engine/core/Text.h"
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
    // Expires only once strictly more than persistTime has passed.
    if (engine().clock().time() - double(startTime) <= double(persistTime)) return;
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
    startTime = float(engine().clock().time());
    loopTime = true;
    engine().log().info("计时开始");
}

void GAmeManger::CloseGotKeyBox() {
    GotKeyBox->setActive(false);
    showController();
}

void GAmeManger::hideTimeOutPanel() {
    TimeOutPanel->setActive(false);
    showController();
    startTime = float(engine().clock().time());
    timercount = 0;
    engine().log().info("重新计时");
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
}

void GAmeManger::GameLoss() {
    setAll(ObjectOff, false);
    GotKeyBox->setActive(false);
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
