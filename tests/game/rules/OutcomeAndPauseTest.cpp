// Victory and defeat, and the pause menu: what they switch off and on, in which order, what is
// saved and counted, and that the enemy's agent is held still while the player cannot move.
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/physics/RigidBody.h"
#include "game/flow/EndGameTrigger.h"
#include "game/flow/GrimbyKillTriggerScript.h"
#include "game/flow/PauseManager.h"
#include "game/flow/PlayFreeze.h"
#include "game/progress/GrimbySettingsLoader.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StateNameController.h"
#include "game/rules/RulesFixture.h"

namespace rulestest {
namespace {

using game::PauseManager;

// A level with both endings in it: the exit volume for victory and the kill volume for defeat,
// wired to the same holders, enemy and record. PauseTest builds on it.
class OutcomeTest : public RulesTest {
protected:
    void SetUp() override {
        makeBridge();
        makeHolders();
        // The holders and the enemy come before the wiring, because wire() copies their pointers
        // as they are at that moment.
        makeEnemy();
        gm = &makeGameManager();
        engine::SceneObject& settings = e.createObject("Settings");
        record = &settings.addComponent<game::StateNameController>();

        win = &e.createObject("Exit").addComponent<game::EndGameTrigger>();
        win->victoryui = &panel("VictoryUI", false);
        win->StateNameController = record;
        kill = &e.createObject("KillVolume").addComponent<game::GrimbyKillTriggerScript>();
        kill->gameoverui = &panel("GameOverUI", false);
        wire(*win);
        wire(*kill);
        // The first frame saves a new record and arms the level-start interstitial. Clearing the
        // log afterwards lets the tests count saves and tags from zero.
        frames(1);
        log.clear();
    }
    template <class T>
    void wire(T& t) {
        // The two triggers and the pause manager name these fields alike, so one template serves
        // all three.
        t.flashLightScript = flashLight;
        t.grimbyPatrolling = patrol;
        t.grimbyChasePlayer = chase;
        t.flashLightSway = sway;
        t.trevant = trevant;
    }
    // True only when all six are held. It is not the opposite of running() in PauseTest: a partly
    // frozen level fails both.
    bool frozen() const {
        return !flashLight->enabled() && !patrol->enabled() && !chase->enabled() && !sway->enabled() &&
               trevant->controllerPauseState && agent->isStopped;
    }
    // Reads the file back instead of trusting the record in memory. A missing save gives -1, which
    // cannot be mistaken for a saved 0.
    int savedWins() {
        auto data = game::SaveSystem::LoadPlayer(e);
        return data ? data->Wins : -1;
    }

    game::GAmeManger* gm = nullptr;
    game::StateNameController* record = nullptr;
    game::EndGameTrigger* win = nullptr;
    game::GrimbyKillTriggerScript* kill = nullptr;
};

TEST_F(OutcomeTest, VictoryCountsSavesFreezesShowsArmsAndHidesControlsInThatOrder) {
    // Opened first, so that the check below shows the victory closing it.
    gm->GotKeyBox->setActive(true);
    win->Victory();
    EXPECT_TRUE(PauseManager::isVictory);
    EXPECT_FALSE(PauseManager::isDead);
    EXPECT_EQ(record->wins, 1);
    EXPECT_EQ(game::StaticNameController::WIN, 1);
    EXPECT_EQ(savedWins(), 1);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(win->victoryui->activeSelf());
    EXPECT_FALSE(gm->GotKeyBox->activeSelf());
    for (auto& o : gm->ObjectOff) EXPECT_FALSE(o->activeSelf());
    // The save comes before the interstitial is armed.
    auto lines = infoLines();
    // The log keeps its lines in order, so comparing the two positions compares the times. The
    // second line is the bridge's prefix followed by tag 1.
    auto saved = std::find(lines.begin(), lines.end(), "GAME SAVED");
    auto armed = std::find(lines.begin(), lines.end(), "这是插屏: 1");
    ASSERT_NE(saved, lines.end());
    EXPECT_LT(saved, armed);
    EXPECT_TRUE(errors().empty());
}

TEST_F(OutcomeTest, AVictoryCountsOncePerLevelButRepeatsTheRest) {
    win->Victory();
    // Hidden by hand, so that finding it active again proves the second call showed it.
    win->victoryui->setActive(false);
    win->Victory();
    EXPECT_EQ(record->wins, 1);
    EXPECT_EQ(savedWins(), 1);
    // Two save lines but one win: the second save writes the same count again.
    EXPECT_EQ(log.count("GAME SAVED"), 2);
    EXPECT_EQ(tags(), (std::vector<int>{game::kTagVictory, game::kTagVictory}));
    EXPECT_TRUE(win->victoryui->activeSelf());
}

// Adding one to the largest 32-bit value would overflow a signed integer, which is undefined in
// C++. The count must stay put in all three places: the record, the process-wide counter and the
// file.
TEST_F(OutcomeTest, TheWinCounterStopsAtItsLargestValue) {
    record->wins = std::numeric_limits<std::int32_t>::max();
    win->Victory();
    EXPECT_EQ(record->wins, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game::StaticNameController::WIN, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(savedWins(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(OutcomeTest, DefeatSavesNothingAndCanFollowAVictory) {
    kill->Defeat();
    EXPECT_TRUE(PauseManager::isDead);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(kill->gameoverui->activeSelf());
    // Checked before the victory below, which does save.
    EXPECT_EQ(log.count("GAME SAVED"), 0);
    EXPECT_EQ(tags(), std::vector<int>{game::kTagDefeat});

    // Neither outcome blocks or clears the other: both panels stay up, and each call arms its own
    // interstitial.
    win->Victory();
    kill->Defeat();
    EXPECT_TRUE(PauseManager::isVictory);
    EXPECT_TRUE(win->victoryui->activeSelf());
    EXPECT_TRUE(kill->gameoverui->activeSelf());
    EXPECT_EQ(tags(), (std::vector<int>{game::kTagDefeat, game::kTagVictory, game::kTagDefeat}));
}

TEST_F(OutcomeTest, WhateverEntersTheVolumesEndsTheGame) {
    withPhysics();
    struct Case {
        // The two triggers are different types, so the table holds them by the component base,
        // which is enough to reach their objects.
        engine::Component* trigger;
        bool* flag;
    };
    float x = 0;
    for (Case c : {Case{kill, &PauseManager::isDead}, Case{win, &PauseManager::isVictory}}) {
        // Volumes 10 m apart keep each ball to its own trigger.
        x += 10;
        engine::SceneObject& volume = c.trigger->object();
        volume.transform().setPosition({x, 0, 0});
        auto& box = volume.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 2};
        // A plain ball with no link to the player, since the volumes do not ask what entered.
        engine::SceneObject& ball = e.createObject("Ball");
        ball.transform().setPosition({x, 3, 0});
        ball.addComponent<engine::SphereCollider>().radius = 0.2f;
        ball.addComponent<engine::RigidBody>();
        // The ball's underside starts at 2.8 m and the volume's top is at 1 m, so it has 1.8 m to
        // fall; 1.5 s is ample.
        run(1.5);
        EXPECT_TRUE(*c.flag);
    }
}

TEST_F(OutcomeTest, AMissingAdBridgeStillEndsTheGameWholly) {
    e.destroy(*e.findPath("ADManager"));
    frames(1);
    kill->Defeat();
    EXPECT_TRUE(kill->gameoverui->activeSelf());
    for (auto& o : gm->ObjectOff) EXPECT_FALSE(o->activeSelf());
    // One error and no more: the absent bridge is reported once, and the hiding of the controls
    // still follows.
    EXPECT_EQ(errors().size(), 1u);
}

// Adds the pause menu and its settings loader to the level of OutcomeTest.
class PauseTest : public OutcomeTest {
protected:
    void SetUp() override {
        OutcomeTest::SetUp();
        engine::SceneObject& o = e.createObject("PauseMenu");
        loader = &o.addComponent<game::GrimbySettingsLoader>();
        loader->trevant = trevant;
        loader->StateNameController = record;
        loader->grimbyChaseEffectsVolume = &panel("ChaseEffects", false);
        loader->fullbrightenabler = &panel("Fullbright", false);
        loader->grimbyEnemy = enemy;
        // Added after the base class has run its frame, so the pause manager's own first frame is
        // still to come. That frame clears the outcome flags, which is why tests that set an
        // outcome run a frame first.
        pause = &o.addComponent<game::PauseManager>();
        wire(*pause);
        pause->prefsLoader = loader;
    }
    bool running() const {
        return flashLight->enabled() && patrol->enabled() && chase->enabled() && sway->enabled() &&
               !trevant->controllerPauseState && !agent->isStopped;
    }
    game::GrimbySettingsLoader* loader = nullptr;
    game::PauseManager* pause = nullptr;
};

TEST_F(PauseTest, TheFirstFrameClearsThePreviousLevelsOutcome) {
    // Set after SetUp() and before the manager's first frame, as if left over from an earlier
    // level.
    PauseManager::isDead = PauseManager::isVictory = true;
    pause->_isPaused = true;
    frames(1);
    EXPECT_FALSE(PauseManager::isDead);
    EXPECT_FALSE(PauseManager::isVictory);
    EXPECT_FALSE(pause->_isPaused);
}

TEST_F(PauseTest, PauseFreezesAndResumeAppliesSettingsThenRuns) {
    frames(1);
    pause->PauseGame();
    EXPECT_TRUE(pause->_isPaused);
    EXPECT_TRUE(frozen());

    // Changed while paused, as a settings menu would. Neither value is expected to act until the
    // resume, which sets the sensitivity to 3 and switches the chase effects on.
    game::StaticNameController::SENS = 3;
    game::StaticNameController::POSTPROCESS = true;
    pause->UnpauseGame();
    EXPECT_FALSE(pause->_isPaused);
    EXPECT_TRUE(running());
    EXPECT_FLOAT_EQ(trevant->mouseSensitivity, 3);
    EXPECT_TRUE(loader->grimbyChaseEffectsVolume->activeSelf());
}

TEST_F(PauseTest, TheStartOverrideLastsUntilTheFirstResume) {
    game::StaticNameController::SENS = 4;
    // Just past the two-second mark, where the start sequence has put 6.8 over the stored setting
    // of 4.
    run(2.1);
    EXPECT_FLOAT_EQ(trevant->mouseSensitivity, 6.8f);
    pause->PauseGame();
    pause->UnpauseGame();
    EXPECT_FLOAT_EQ(trevant->mouseSensitivity, 4);
}

// The resume sets all six switches itself and does not depend on an earlier pause.
TEST_F(PauseTest, ResumeWithoutPauseSwitchesEverythingOn) {
    frames(1);
    pause->UnpauseGame();
    EXPECT_TRUE(running());
}

// An outcome that comes while the pause menu is up stands when the player resumes.
TEST_F(PauseTest, ResumeNeverUndoesAnOutcome) {
    struct Case {
        const char* what;
        // A function rather than a trigger pointer, because the two endings are called by
        // different names.
        std::function<void()> end;
        engine::SceneObject* panel;
    };
    const Case cases[] = {
        {"defeat", [&] { kill->Defeat(); }, kill->gameoverui.get()},
        {"victory", [&] { win->Victory(); }, win->victoryui.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager clears these only in its first frame, so for the second case the defeat of
        // the first must be cleared by hand.
        PauseManager::isDead = PauseManager::isVictory = false;
        frames(1);
        // The order is the point: the outcome arrives between pause and resume, so the resume
        // meets a level that must stay frozen.
        pause->PauseGame();
        c.end();
        pause->UnpauseGame();
        EXPECT_FALSE(pause->_isPaused) << "the menu is closed";
        EXPECT_TRUE(frozen()) << "but the controls, the flashlight and Grimby stay held";
        EXPECT_TRUE(c.panel->activeSelf());
        for (auto& o : gm->ObjectOff) EXPECT_FALSE(o->activeSelf());
        c.panel->setActive(false);
    }
}

// The reminder against the pause menu and the outcomes: it waits under the menu for the resume
// and an outcome ends it, so neither its panel nor its interstitial comes over them.
TEST_F(PauseTest, TheReminderWaitsForTheResumeAndEndsAtAnOutcome) {
    frames(1);
    gm->ContinuetoPlay();
    run(5);
    pause->PauseGame();
    // With the 5 s before the pause this makes 35 s, well past the limit of 20.
    run(30);
    EXPECT_FALSE(gm->TimeOutPanel->activeSelf()) << "waits under the pause menu";
    pause->UnpauseGame();
    // One frame is enough, because the time spent in the menu counts and the reminder is already
    // overdue.
    frames(1);
    EXPECT_TRUE(gm->TimeOutPanel->activeSelf()) << "and comes at the resume";
    EXPECT_EQ(tags().back(), game::kTagFirstReminder);

    win->Victory();  // with the reminder up: the outcome takes it down
    EXPECT_FALSE(gm->TimeOutPanel->activeSelf());
    EXPECT_FALSE(gm->loopTime);
    // A counter of 1 would by itself hold back another expiry. With it at 0, the silence of the
    // next 60 s can only come from the outcome having ended the timer.
    gm->timercount = 0;
    run(60);
    EXPECT_FALSE(gm->TimeOutPanel->activeSelf());
    EXPECT_EQ(tags().back(), game::kTagVictory);
}

TEST_F(PauseTest, AnOutcomeBeforeTheFirstExpiryEndsTheReminder) {
    frames(1);
    gm->ContinuetoPlay();
    run(5);
    PauseManager::isDead = true;  // caught; the defeat panel follows after Grimby's scare
    // Passes the 20 s mark with only the flag set and no panel shown. The expiry line must be
    // missing too, so the timing was ended and did not run out unseen.
    run(30);
    EXPECT_FALSE(gm->TimeOutPanel->activeSelf());
    EXPECT_FALSE(gm->loopTime);
    EXPECT_EQ(log.count("第一次计时结束"), 0);
}

// The got-key dialog holds Grimby while it is up, and lets him go only when nothing else holds him.
TEST_F(PauseTest, TheGotKeyDialogHoldsGrimbyWhileItIsUp) {
    frames(1);
    // The panel and the hold are two separate steps, both done by hand here in place of a key
    // pickup.
    gm->GotKeyBox->setActive(true);
    game::holdEnemyForDialog(e, true);
    EXPECT_TRUE(agent->isStopped);
    pause->PauseGame();
    pause->UnpauseGame();
    EXPECT_TRUE(agent->isStopped) << "the resume leaves him held while the dialog is up";
    // The second round closes the dialog while the menu is up, so the pause alone holds him until
    // the resume.
    pause->PauseGame();
    gm->CloseGotKeyBox();
    EXPECT_TRUE(agent->isStopped) << "closed under the pause menu: the pause still holds him";
    pause->UnpauseGame();
    EXPECT_FALSE(agent->isStopped);
    // The third round has no pause, so closing the dialog is enough to free him.
    gm->GotKeyBox->setActive(true);
    game::holdEnemyForDialog(e, true);
    gm->CloseGotKeyBox();
    EXPECT_FALSE(agent->isStopped) << "closed in play: he walks on";
}

}  // namespace
}  // namespace rulestest
