#pragma once
// The level's game controller: the start screens, the in-game controls hidden whenever a panel
// covers the game, the reminder timer that puts up TimeOutPanel while no key has been found,
// the interstitial moments of play, and the restart, privacy-policy and more-games buttons.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class PauseManager;
class Trevant;

// Tags of the interstitial moments, as the ad bridge logs them.
enum InterstitialTag : int {
    kTagVictory = 1,
    kTagLevelStart = 2,
    kTagRestart = 3,
    kTagDefeat = 4,
    kTagPlay = 5,
    kTagFirstReminder = 6,
    kTagLaterReminder = 7,
    kTagGotKey = 10,
};
constexpr float kInterstitialDelay = 0.8f;  // seconds of the bridge's real-time clock

// Arms the bridge's delayed interstitial. A level without the bridge is a content error: it is
// logged and the caller's sequence goes on, since an advertisement is never worth leaving the
// player's controls hidden or an outcome half shown.
void armInterstitial(engine::Engine& engine, int tag);

class GAmeManger : public engine::Component {
public:
    static constexpr int kStartUpBuildIndex = 0;
    static constexpr float kStartSensitivity = 6.8f;
    static constexpr double kSensitivityDelay = 2;  // seconds of game clock

    engine::Ref<engine::SceneObject> beginPanel;
    engine::Ref<engine::SceneObject> continuePanel;
    engine::Ref<engine::SceneObject> TimeOutPanel;
    engine::Ref<engine::SceneObject> GotKeyBox;
    std::vector<engine::Ref<engine::SceneObject>> ObjectOff;  // the in-game controls
    engine::Ref<Trevant> trevant;
    float persistTime = 20;  // seconds of one timing
    float startTime = 0;     // game clock when the current timing began
    bool isfirst = true;     // no timing has expired yet in this level
    bool loopTime = false;   // the timer runs
    int timercount = 0;      // expiries since the timer was last restarted

    // The controller of the current level; replaced by the next level's, never cleared.
    static inline engine::Ref<GAmeManger> instance;
    static const engine::Ref<GAmeManger>& _instance() { return instance; }

    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;

    void Play();
    void ContinuetoPlay();
    void CloseGotKeyBox();
    void hideTimeOutPanel();
    void Restart();
    void yszc();
    void more();
    void HideController();
    void GameWin();
    void GameLoss();
    // The timed sensitivity override (the start sequence starts it).
    engine::Sequence ChangeMouse();

    static void describe(engine::TypeInfo<GAmeManger>& t);

private:
    void showController();
    void timerCheck();
    void startTiming();
    // An outcome ends the reminder for the rest of the level, and takes down a panel it put up.
    void endReminder();

    // The clock reading startTime was taken from: the float field alone would meet the double
    // clock a rounding off, and expire a step early at exactly persistTime.
    double startClock_ = 0;
    engine::Ref<PauseManager> pause_;  // the level's pause controller, found when a timing starts
};

}  // namespace game
