// The bridge's request-and-answer flows that reach the player: rewarded videos with their
// toasts, the exit hand-shake and the game centre.
#include "engine/core/Engine.h"
#include "sdk/ADManager.h"

namespace sdk {

// Picks the domestic or the overseas text by isGuoNei alone.
std::string ADManager::toastText(const VideoToast& toast) const {
    // By build, not by interface language.
    return isGuoNei ? toast.domestic : toast.overseas;
}

// The index is kept in ADIndex and handed back with each outcome, so the listener knows which
// offer was answered.
void ADManager::showVideo(std::shared_ptr<ADCallback> adc, int index) {
    // onVideoComplete prefers action to the listener, so one left by the other overload would take
    // this video's reward.
    action = nullptr;
    engine().log().info("==showVideo==");
    ADIndex = index;
    adcallback = std::move(adc);
    // Channel type 0 skips the host request and completes at once: the listener hears of the
    // reward before showVideo returns.
    if (ggtype == 0) {
        engine().log().info("==ggtype=0=");
        onVideoComplete();
        return;
    }
    call("showVideo");
}

// On completion action1 runs; falsecb_ serves both a failed and a closed video.
void ADManager::showVideo(Action action1, Action falsecb_) {
    action = std::move(action1);
    falsecb = std::move(falsecb_);
    if (ggtype == 0) {
        onVideoComplete();
        return;
    }
    engine().log().info("==showVideo==");
    call("showVideo");
}

void ADManager::onVideoComplete() {
    if (!engine().find("ADManager")) {
        engine().log().info("ADManager");
        return;
    }
    engine().log().info("==onVideoComplete==");
    // The action or the listener is told, not both. The local shared_ptr keeps the listener alive
    // even if its answer starts a new request that replaces adcallback.
    if (action) runCopy(action);
    else if (auto l = adcallback) l->onVideoComplete(ADIndex);
    androidToast(toastText(kToastComplete));
}

void ADManager::onVideoFailed() {
    engine().log().info("==onVideoFailed==");
    if (auto l = adcallback) l->onVideoFailed(ADIndex);
    runCopy(falsecb);
    androidToast(toastText(kToastFailed));
}

void ADManager::onVideoClose() {
    engine().log().info("==onVideoClose==");
    if (auto l = adcallback) l->onVideoClose(ADIndex);
    runCopy(falsecb);
    androidToast(toastText(kToastClosed));
}

void ADManager::onVideoShow() {
    engine().log().info("==onVideoShow==");
    if (auto l = adcallback) l->onVideoShow(ADIndex);
    androidToast(toastText(kToastShown));
}

void ADManager::androidToast(const std::string& str) { call("androidToast", {str}); }

void ADManager::reigstExitCb(Action ecb) { exitcb = std::move(ecb); }

// Runs the callback stored by reigstExitCb; with none stored, only the log line remains.
void ADManager::kestraExitGame() {
    engine().log().info("==kestraExitGame==");
    runCopy(exitcb);
}

void ADManager::exitGame() { call("exitGame"); }

void ADManager::enterLumoGameCenter(Action succcb) {
    // Stored before the host call, so that an answer arriving during the call already finds it.
    evgcsuccb = std::move(succcb);
    call("enterLumoGameCenter");
}

void ADManager::enterLumoGameCenterSucccess() {
    runCopy(evgcsuccb);
}

}  // namespace sdk
