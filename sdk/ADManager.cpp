#include "sdk/ADManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sdk {

engine::Ref<ADManager> ADManager::_instance;

void ADManager::describe(engine::TypeInfo<ADManager>& t) {
    t.field("calssl", &ADManager::calssl)
        .field("hasMore", &ADManager::hasMore)
        .field("isApplication", &ADManager::isApplication)
        .field("hasInsert_Seconds", &ADManager::hasInsert_Seconds)
        .field("ggtype", &ADManager::ggtype)
        .field("startAdtime", &ADManager::startAdtime)
        .field("Locale_area", &ADManager::Locale_area)
        .field("isGuoNei", &ADManager::isGuoNei)
        .method("logo", &ADManager::logo)
        .method("showInsert", &ADManager::showInsert)
        .method("showInsertIdIndex", &ADManager::showInsertIdIndex)
        .method("showInsertId", &ADManager::showInsertId)
        .method("showInsertCloseSize", &ADManager::showInsertCloseSize)
        .method("showBanner", static_cast<void (ADManager::*)()>(&ADManager::showBanner))
        .method("hideBanner", &ADManager::hideBanner)
        .method("onBannerClose", &ADManager::onBannerClose)
        .method("showFullScreenVideo", &ADManager::showFullScreenVideo)
        .method("hideNative", &ADManager::hideNative)
        .method("onRetrurnBtnStr", &ADManager::onRetrurnBtnStr)
        .method("nativeImageBtnClicked", &ADManager::nativeImageBtnClicked)
        .method("onEvent", &ADManager::onEvent)
        .method("yszc", &ADManager::yszc)
        .method("more", &ADManager::more)
        .method("onVideoComplete", &ADManager::onVideoComplete)
        .method("onVideoFailed", &ADManager::onVideoFailed)
        .method("onVideoClose", &ADManager::onVideoClose)
        .method("onVideoShow", &ADManager::onVideoShow)
        .method("androidToast", &ADManager::androidToast)
        .method("kestraExitGame", &ADManager::kestraExitGame)
        .method("exitGame", &ADManager::exitGame)
        .method("enterLumoGameCenterSucccess", &ADManager::enterLumoGameCenterSucccess);
}

// ---- creation, first frame, frame ----

void ADManager::onCreate() {
    engine().log().info("===awake==");
    if (!_instance) _instance = this;
    else engine().destroy(object());  // a reload of the first scene: the live bridge stays
    object().surviveLoads();
    isGuoNei = Locale_area != gnhw::EN;
    ggtype = getGGType();
}

int ADManager::getGGType() {
    // A failing call leaves the scene's value and skips the overseas override: the throw
    // ends the caller's step before either is touched.
    ggtype = engine().host().callActivityInt("getGGtype");
    if (!isGuoNei) ggtype = 3;
    engine().log().info("==ggtype==" + engine::toText(ggtype));
    return ggtype;
}

engine::SceneObject& ADManager::child(const char* path) {
    engine::SceneObject* o = object().find(path);
    if (!o) throw engine::MissingReference(std::string("ADManager has no child ") + path);
    return *o;
}

void ADManager::onFirstFrame() {
    engine().log().info("===Start==");
    switch (ggtype) {
        case 1: insertTimeLimit = 60; break;
        case 2: insertTimeLimit = 20; break;
        case 3: insertTimeLimit = 1; break;
        default: break;
    }
    nativeObj_ = &child("Canvas_AD/ADTest/native");
    nativeImgObj_ = &child("Canvas_AD/ADTest/nativeImg");
    logoimg = &child("Canvas_AD/Image");
    insertTestObj_ = &child("Canvas_AD/ADTest/InsertTest");
    banerobj = &child("Canvas_AD/ADTest/bannerTest");
    videoTestObj_ = &child("Canvas_AD/ADTest/videoTest");
    insertVideoObj_ = &child("Canvas_AD/ADTest/InsertVideo");
    gameCenterDialogObj_ = &child("Canvas_AD/ADTest/gameCenterDialog");

    // The banner placeholder sits on the bottom edge: its centre half its height up. One
    // without a rectangle is a content fault that should not cost the logo and the banner.
    if (auto* rect = banerobj->getComponent<engine::RectTransform>()) {
        const float height = rect->rect().height;  // lays the rectangle out first
        engine::Transform& tr = banerobj->transform();
        engine::Vec3 p = tr.position();
        p.y = height / 2;
        tr.setPosition(p);
    } else {
        engine().log().error(describeSelf() + ": bannerTest has no RectTransform; left where it is");
    }

    if (!isApplication) {
        if (isGuoNei) {
            logoimg->setActive(true);
            engine().invoke(*this, "logo", 2.5);
        } else {
            logoimg->setActive(false);
        }
    }
    showBanner();
}

void ADManager::onFrame() {
    const float dt = engine().clock().realDeltaTime();

    if (insertTimeCount > 0) insertTimeCount -= dt;

    // Each part is its own step: a host call failing in one leaves the others running.
    engine().guarded(*this, "banner refresh", [&] {
        // Runs whether or not the banner was hidden: a hidden banner comes back within a period.
        bjgcount += dt;
        if (bjgcount >= bannertimejg) {
            bjgcount = 0;
            showBanner();
        }
    });

    engine().guarded(*this, "delayed interstitial", [&] {
        insertDelay += dt;
        if (insertDelay >= insertDelaySetTime && canShowInsert) {
            insertDelay = 0;
            canShowInsert = false;
            if (hasMore) {
                showInsert();
            } else {
                // The index moves on even when the request is refused; a refusal is not retried.
                int index = InsertIndex;
                InsertIndex = (InsertIndex + 1) % 3;
                showInsertIdIndex(index);
            }
        }
    });

    if (!isGuoNei && hasInsert_Seconds) {
        engine().guarded(*this, "timed interstitial", [&] {
            insertcount += dt;
            if (insertcount >= inserttime) {
                insertcount = 0;
                showInsert();
            }
        });
    }

    runTimers(dt);
}

// ---- timer table ----

void ADManager::setTimeOut(TimerKey key, Action acb, float time) {
    if (isWaiting(key)) throw TimerAlreadyWaiting("timer " + key.name + " is already waiting");
    times.push_back({std::move(key), std::move(acb), time});
}

void ADManager::setTimeOut(engine::Component& owner, const std::string& method, float time) {
    if (!owner.type().method(method))
        throw std::invalid_argument(owner.describeSelf() + " has no method " + method + " for a timer");
    engine::Ref<engine::Component> target(&owner);
    engine::Engine& e = engine();
    setTimeOut(TimerKey{owner.objectId(), method},
               [target, method, &e] {
                   engine::Component& c = *target;  // a destroyed owner ends this step
                   e.callMethod(c, *c.type().method(method), engine::Arg{});
               },
               time);
}

bool ADManager::isWaiting(const TimerKey& key) const {
    return std::any_of(times.begin(), times.end(), [&](const Timer& t) { return t.key == key; });
}

void ADManager::runTimers(float dt) {
    // Only what waits now counts down this frame; callbacks may add entries for the next one.
    timerSnapshot_.clear();
    for (const Timer& t : times) timerSnapshot_.push_back(t.key);
    for (const TimerKey& key : timerSnapshot_) {
        auto it = std::find_if(times.begin(), times.end(), [&](const Timer& t) { return t.key == key; });
        if (it == times.end()) continue;
        it->seconds -= dt;
        if (it->seconds > 0) continue;
        // Out of the table before it runs, so that it may arm itself again; each callback is
        // its own step, so one that fails neither stalls the others nor fires again.
        Action cb = std::move(it->callback);
        times.erase(it);
        if (cb) engine().guarded(*this, "timer", cb);
    }
}

void ADManager::logo() { logoimg->setActive(false); }

// ---- host calls and guards ----

void ADManager::call(const std::string& method, std::vector<engine::HostValue> args) {
    engine().host().callStatic(calssl, method, args);
}

bool ADManager::adsOff(const char* line) {
    if (ggtype != 0) return false;
    engine().log().info(line);
    return true;
}

bool ADManager::interstitialRefused() {
    if (adsOff("==ggtype == 0==")) return true;
    if (insertTimeCount > 0) {
        engine().log().info("==插屏间隔未到==" + engine::toText(insertTimeCount));
        return true;
    }
    insertTimeCount = float(insertTimeLimit);
    return false;
}

// ---- interstitials ----

void ADManager::showInsertDelay(float time, int number) {
    insertDelay = 0;
    insertDelaySetTime = time;
    canShowInsert = true;
    engine().log().info("这是插屏: " + engine::toText(number));
}

void ADManager::showInsert() {
    if (interstitialRefused()) return;
    engine().log().info("==showInsert==");
    call("showInsert");
}

void ADManager::showInsertIdIndex(int id) {
    if (interstitialRefused()) return;
    engine().log().info("==showInsertIdIndex==" + engine::toText(id));
    call("showInsertIdIndex", {id});
}

void ADManager::showInsertId(const std::string& id) {
    if (interstitialRefused()) return;
    // Any bindable method can be named by a host message: its text is printed safely.
    engine().log().info("==showInsertId==" + engine::printable(id));
    call("showInsertId", {id});
}

void ADManager::showInsertCloseSize(int size) {
    if (interstitialRefused()) return;
    engine().log().info("==showInsert==");
    call("showInsertSzie", {size});
}

// ---- banner, full-screen video, native ads ----

void ADManager::showBanner() {
    if (adsOff("==ggtype=0=")) return;
    engine().log().info("==showBanner==");
    call("showBanner");
    bannerShown(true);
}

void ADManager::showBanner(Action adc) {
    if (adsOff("==ggtype=0=")) return;
    baneradcallback = std::move(adc);
    engine().log().info("==showBanner==");
    call("showBanner");
    bannerShown(true);
}

void ADManager::hideBanner() {
    engine().log().info("====unit=====hideBanner");
    call("hideBanner");
    bannerShown(false);
}

void ADManager::onBannerClose() {
    bannerShown(false);
    runCopy(baneradcallback);
}

void ADManager::bannerShown(bool shown) {
    engine::UiSystem* ui = engine().findSystem<engine::UiSystem>();
    if (!ui) return;
    // A placeholder without a rectangle (a content fault, logged at the first frame) stands
    // for the common banner height.
    constexpr float kUsualBannerPixels = 100;
    float height = kUsualBannerPixels;
    if (engine::SceneObject* placeholder = banerobj.get())
        if (auto* rect = placeholder->getComponent<engine::RectTransform>()) {
            const auto corners = rect->worldCorners();
            height = std::abs(corners[1].y - corners[0].y);
        }
    ui->coveredBottom = shown ? height : 0;
}

void ADManager::showFullScreenVideo() {
    if (adsOff("==ggtype == 0==")) return;
    engine().log().info("====unit=====showFullScreenVideo");
    call("FullScreenVideo");
}

void ADManager::showNative(int x, int y, int size) {
    if (adsOff("==ggtype == 0==")) return;
    engine().log().info("====unit=====showNative");
    call("showNative", {x, y, size});
}

void ADManager::hideNative() {
    engine().log().info("====unit=====hideNative");
    call("hideNative");
}

void ADManager::showNativeImage(NativeReceiver rcb) {
    snircb = std::move(rcb);
    if (ggtype == 0) {
        runCopy(snircb, std::nullopt);
        engine().log().info("==ggtype == 0==");
        return;
    }
    engine().log().info("====unit=====showNativeImage");
    call("showNativeImage_self");
}

void ADManager::showNativeImageId(NativeReceiver rcb, const std::string& id, const std::string& adstr,
                                  const std::string& btnstr, int index) {
    snircb = std::move(rcb);
    if (ggtype == 0) {
        runCopy(snircb, std::nullopt);
        engine().log().info("==ggtype == 0==");
        return;
    }
    engine().log().info("====unit=====showNativeImage");
    call("showNativeImage_selfId", {id, adstr, btnstr, index});
}

void ADManager::onRetrurnBtnStr(const std::string& str) {
    // The receiver stays registered: the panel that asked last gets every answer.
    runCopy(snircb, std::optional<std::string>(str));
}

void ADManager::nativeImageBtnClicked() {
    engine().log().info("====unit=====nativeImageBtnClicked");
    call("nativeImageBtnClicked_self");
}

// ---- pages and events ----

void ADManager::onEvent(const std::string& str) {
    engine().log().info("====unit=====onEvent:" + engine::printable(str));
    call("onEvent", {str});
}

void ADManager::yszc() {
    engine().log().info("==yszc==");
    call("yszc");
}

void ADManager::more() {
    engine().log().info("==more==");
    call("more");
}

void ADManager::showslts(int age, const std::string& content) { call("slts", {age, content}); }

}  // namespace sdk
