#pragma once
// The one bridge between the game and the host SDK. It lives for the whole process on the scene
// object "ADManager" (the host addresses its callbacks to that name), learns the channel type,
// keeps the banner requested, spaces interstitials, fires the delayed and timed ones and runs a
// table of real-time timers. Every count here runs on real frame time so that a paused game
// (time scale 0) still gets its ads and timers.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/host/HostBridge.h"
#include "sdk/ADCallback.h"

namespace engine { class SceneObject; }

namespace sdk {

// Build region, as set on the bridge in the scene.
enum class gnhw : int { EN = 0, CN = 1, APP = 2 };

using Action = std::function<void()>;

// Runs a copy of a stored callback, so that a callback which replaces itself (a new request
// from inside an answer) does not destroy the function while it runs.
template <class F, class... A>
void runCopy(const F& f, A&&... a) {
    F copy = f;
    if (copy) copy(std::forward<A>(a)...);
}
// Receiver of a native ad description; nullopt means the host has no ad to describe.
using NativeReceiver = std::function<void(std::optional<std::string>)>;

// Identity of a timer-table callback: the owning object and a name for the callback, so that
// the same callback of the same owner can be recognised while it waits.
struct TimerKey {
    engine::ObjectTable::Id owner{};
    std::string name;
    bool operator==(const TimerKey& o) const {
        return owner.slot == o.owner.slot && owner.generation == o.owner.generation && name == o.name;
    }
};

// Thrown by setTimeOut for a callback that is already waiting (the waiting one keeps its time).
struct TimerAlreadyWaiting : std::logic_error {
    explicit TimerAlreadyWaiting(const std::string& what) : std::logic_error(what) {}
};

// The texts a rewarded video's outcome toasts, by build (not by interface language).
struct VideoToast {
    const char* domestic;
    const char* overseas;
};
inline constexpr VideoToast kToastComplete{"成功获得奖励", "Reward for success"};
inline constexpr VideoToast kToastFailed{"暂时无广告", "No advertising for the time being"};
inline constexpr VideoToast kToastClosed{"未观看完整视频无法获得奖励", "No reward for not watching full video"};
inline constexpr VideoToast kToastShown{"观看完整视频可获得奖励", "Watch the full video for a reward"};
inline constexpr VideoToast kVideoToasts[] = {kToastComplete, kToastFailed, kToastClosed, kToastShown};

class ADManager : public engine::Component {
public:
    static void describe(engine::TypeInfo<ADManager>& t);

    // The one live bridge; missing before the first creation and once it is gone.
    static engine::Ref<ADManager> _instance;

    // Scene settings.
    std::string calssl = "com.game.common.GameActivity";  // Java class receiving every static call
    bool hasMore = false;            // the channel has a more-games page
    bool isApplication = false;      // leave the start-up logo as the scene has it
    bool hasInsert_Seconds = true;   // overseas builds get a timed interstitial every `inserttime` s
    int ggtype = 0;                  // channel type, replaced from the host at creation
    int startAdtime = 0;             // enable count from which ad panels ask for an interstitial
    gnhw Locale_area = gnhw::EN;     // build region
    bool isGuoNei = false;           // domestic build, replaced at creation

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    // Channel type from the host (overseas builds always read 3).
    int getGGType();

    // Timer table: runs `acb` once after `time` seconds of real time.
    void setTimeOut(TimerKey key, Action acb, float time);
    // The bindable method `method` of `owner`, identified by owner and method name.
    void setTimeOut(engine::Component& owner, const std::string& method, float time);
    bool isWaiting(const TimerKey& key) const;

    void logo();

    // Interstitials.
    void showInsertDelay(float time, int number);
    void showInsert();
    void showInsertIdIndex(int id);
    void showInsertId(const std::string& id);
    void showInsertCloseSize(int size);

    // Banner.
    void showBanner();
    void showBanner(Action adc);
    void hideBanner();
    void onBannerClose();

    void showFullScreenVideo();

    // Native ads.
    void showNative(int x, int y, int size);
    void hideNative();
    void showNativeImage(NativeReceiver rcb);
    void showNativeImageId(NativeReceiver rcb, const std::string& id, const std::string& adstr,
                           const std::string& btnstr, int index);
    void onRetrurnBtnStr(const std::string& str);
    void nativeImageBtnClicked();

    // Pages and events.
    void onEvent(const std::string& str);
    void yszc();
    void more();
    void showslts(int age, const std::string& content);

    // Rewarded videos and their outcomes (host callbacks).
    void showVideo(std::shared_ptr<ADCallback> adc, int index);
    void showVideo(Action action1, Action falsecb);
    void onVideoComplete();
    void onVideoFailed();
    void onVideoClose();
    void onVideoShow();

    void androidToast(const std::string& str);

    // Exit hand-shake.
    void reigstExitCb(Action ecb);
    void kestraExitGame();
    void exitGame();

    // Game centre.
    void enterLumoGameCenter(Action succcb);
    void enterLumoGameCenterSucccess();

    // Read-outs for tests and tools.
    float insertTimeCountNow() const { return insertTimeCount; }
    int insertTimeLimitNow() const { return insertTimeLimit; }
    int insertIndexNow() const { return InsertIndex; }
    bool insertPending() const { return canShowInsert; }
    size_t timerCount() const { return times.size(); }

private:
    struct Timer {
        TimerKey key;
        Action callback;
        float seconds;  // real seconds left
    };

    void call(const std::string& method, std::vector<engine::HostValue> args = {});
    bool adsOff(const char* line);  // logs `line` and answers true for channel type 0
    bool interstitialRefused();
    void runTimers(float dt);
    engine::SceneObject& child(const char* path);
    std::string toastText(const VideoToast& toast) const;
    // While the host shows the banner the interface lays out above it and touches on it never
    // reach the game: the strip is the banner placeholder's height on screen.
    void bannerShown(bool shown);

    std::vector<Timer> times;
    std::vector<TimerKey> timerSnapshot_;  // reused every frame
    Action action, falsecb;
    float insertTimeCount = 0;       // s until another interstitial may be requested
    int insertTimeLimit = 0;         // interstitial spacing, s
    engine::Ref<engine::SceneObject> logoimg;
    float bannertimejg = 15;         // banner re-request period, s
    float bjgcount = 0;              // s since the last periodic banner request
    float inserttime = 60;           // period of the overseas timed interstitial, s
    float insertcount = 0;           // s since the last overseas timed interstitial
    engine::Ref<engine::SceneObject> banerobj;
    float insertDelay = 0;           // s since the last delayed-interstitial request
    float insertDelaySetTime = 0;    // requested delay, s
    bool canShowInsert = false;
    int InsertIndex = 0;             // next placement of the rotating interstitial, 0..2
    Action evgcsuccb;
    NativeReceiver snircb;
    Action baneradcallback;
    std::shared_ptr<ADCallback> adcallback;
    int ADIndex = 0;
    Action exitcb;
    // The placeholders found at the first frame (only the logo and the banner are used later).
    engine::Ref<engine::SceneObject> nativeObj_, nativeImgObj_, insertTestObj_, videoTestObj_,
        insertVideoObj_, gameCenterDialogObj_;
};

}  // namespace sdk
