// The game controller: start sequence, start screens, the reminder timer and its interstitials.
#include <algorithm>

#include "game/flow/GAmeManger.h"
#include "game/rules/RulesFixture.h"

namespace rulestest {
namespace {

using game::GAmeManger;

// A level with the bridge, the holders, the game controller and the key collector, already one
// frame old when a test body begins. The raw pointers refer to components the engine owns.
class GameControllerTest : public RulesTest {
protected:
    void SetUp() override {
        makeBridge(hasMore_);
        makeHolders();
        // The order matters: the game controller copies the trevant pointer that makeHolders()
        // sets, and makeInteractions() reuses the GotKeyBox panel that makeGameManager() creates.
        gm = &makeGameManager();
        keys = &makeInteractions();
        // Runs the start sequence, so the controls are hidden and any level-start interstitial is
        // armed before the test looks.
        frames(1);
    }
    bool controlsShown() const {
        return std::all_of(gm->ObjectOff.begin(), gm->ObjectOff.end(),
                           [](auto& o) { return o->activeSelf(); });
    }
    // Not the opposite of controlsShown(): with one control on and one off both are false, so a
    // half-finished switch fails either check. With an empty list both are true.
    bool controlsHidden() const {
        return std::none_of(gm->ObjectOff.begin(), gm->ObjectOff.end(),
                            [](auto& o) { return o->activeSelf(); });
    }
    bool reminderUp() const { return gm->TimeOutPanel->activeSelf(); }
    // Runs physics steps until the reminder panel goes up; the seconds since the timing began.
    double runUntilReminder(double limit = 60) {
        while (e.clock().time() - gm->startTime < limit) {
            frames(1);
            if (reminderUp()) return e.clock().physicsTime() - gm->startTime;
        }
        // A timer that never expires gives -1, which fails the callers' checks against 20 or 0
        // instead of looping forever.
        return -1;
    }
    int count(const std::string& line) const { return log.count(line); }

    bool hasMore_ = false;
    GAmeManger* gm = nullptr;
    game::PlayerInteractions* keys = nullptr;
};

class GameControllerWithMoreGames : public GameControllerTest {
protected:
    // The constructor runs before SetUp(), so the bridge is already built with this value.
    GameControllerWithMoreGames() { hasMore_ = true; }
};

// The checks stand on both sides of the two-second mark. The value 3, set by hand, survives the
// first 1.9 s, and 0.2 s later 6.8 has replaced it.
TEST_F(GameControllerTest, StartHidesControlsArmsLevelStartAndOverridesSensitivityAfterTwoSeconds) {
    EXPECT_EQ(GAmeManger::_instance().get(), gm);
    EXPECT_TRUE(controlsHidden());
    EXPECT_EQ(tags(), std::vector<int>{game::kTagLevelStart});
    trevant->mouseSensitivity = 3;
    run(1.9);
    EXPECT_FLOAT_EQ(trevant->mouseSensitivity, 3);
    run(0.2);
    EXPECT_FLOAT_EQ(trevant->mouseSensitivity, 6.8f);
}

// The exact list after Play() shows that the start added nothing late.
TEST_F(GameControllerWithMoreGames, MoreGamesChannelArmsNothingAtStartButStillAtPlay) {
    EXPECT_TRUE(tags().empty());
    gm->Play();
    EXPECT_EQ(tags(), std::vector<int>{game::kTagPlay});
}

TEST_F(GameControllerTest, PlaySwapsPanelsOnlyAndTheTimerStartsWithContinue) {
    gm->Play();
    EXPECT_FALSE(gm->beginPanel->activeSelf());
    EXPECT_TRUE(gm->continuePanel->activeSelf());
    EXPECT_TRUE(controlsHidden());
    // Longer than the 20 s limit, so a timer wrongly started by Play() would have shown the panel
    // by now.
    run(30);
    EXPECT_FALSE(reminderUp());
    EXPECT_FALSE(gm->loopTime);

    gm->ContinuetoPlay();
    EXPECT_FALSE(gm->continuePanel->activeSelf());
    EXPECT_TRUE(controlsShown());
    EXPECT_TRUE(gm->loopTime);
    EXPECT_EQ(count("计时开始"), 1);
    EXPECT_EQ(tags(), (std::vector<int>{game::kTagLevelStart, game::kTagPlay}));
}

// The expiry must fall within one physics step after 20 s. The extra 1e-6 only absorbs rounding.
TEST_F(GameControllerTest, FirstExpiryComesAtTheFirstStepStrictlyPastPersistTime) {
    gm->ContinuetoPlay();
    double elapsed = runUntilReminder();
    EXPECT_GT(elapsed, 20.0);
    EXPECT_LE(elapsed, 20.0 + engine::Clock::kPhysicsStep + 1e-6);
    EXPECT_TRUE(controlsHidden());
    EXPECT_FALSE(gm->isfirst);
    EXPECT_EQ(gm->timercount, 1);
    EXPECT_EQ(count("第一次计时结束"), 1);
    EXPECT_EQ(tags().back(), game::kTagFirstReminder);
}

TEST_F(GameControllerTest, ExactlyPersistTimeIsNoExpiry) {
    // A timing begun at 0 meets a physics step that begins at exactly 20.0 s.
    gm->loopTime = true;
    // Set by hand because ContinuetoPlay() would stamp the current time, which is past 0 after the
    // frame in SetUp().
    gm->startTime = 0;
    while (e.clock().physicsTime() < 20.0 - 1e-9) frames(1);
    // Confirms the premise: if no step landed on 20.0 s, the check below would not be testing the
    // boundary.
    ASSERT_NEAR(e.clock().physicsTime(), 20.0, 1e-9);
    EXPECT_FALSE(reminderUp());
    frames(1);
    EXPECT_TRUE(reminderUp());
}

TEST_F(GameControllerTest, ExactlyPersistTimeIsNoExpiryFromAStartTheFloatRoundsDown) {
    // 0.7 s is 0.69999999 as a float: against the double clock that reads a little over 20 s
    // at the step exactly 20 s later, which must not expire yet.
    while (e.clock().time() < 0.7 - 1e-9) frames(1);
    ASSERT_NEAR(e.clock().time(), 0.7, 1e-9);
    // The case only means something if the float really is the smaller one. Then 20.7 minus the
    // stored start is about 20.00000001, which a plain comparison in double would already count as
    // past 20.
    ASSERT_LT(double(float(e.clock().time())), e.clock().time());
    gm->ContinuetoPlay();
    while (e.clock().physicsTime() < 20.7 - 1e-9) frames(1);
    ASSERT_NEAR(e.clock().physicsTime(), 20.7, 1e-9);
    EXPECT_FALSE(reminderUp());
    frames(1);
    EXPECT_TRUE(reminderUp());
}

TEST_F(GameControllerTest, ReminderRepeatsWithoutKeysAndStopsForGoodOnceAKeyIsFound) {
    struct Case {
        int keysBeforeSecondExpiry;
        bool panelAgain;
        const char* keyLine;
    };
    for (Case c : {Case{0, true, "未拾取钥匙"}, Case{1, false, "拾取至少1把钥匙"}}) {
        SCOPED_TRACE(c.keysBeforeSecondExpiry);
        // Both cases share one level, so the timer's state is put back by hand: isfirst makes the
        // next expiry count as the first one again, and timercount 0 lets it happen.
        keys->keysCollected = 0;
        gm->isfirst = true;
        gm->timercount = 0;
        gm->ContinuetoPlay();
        ASSERT_GT(runUntilReminder(), 20.0);
        keys->keysCollected = c.keysBeforeSecondExpiry;
        // Closing the panel starts a new timing, so the 20.1 s below reach exactly one further
        // expiry.
        gm->hideTimeOutPanel();
        EXPECT_EQ(gm->timercount, 0);
        EXPECT_TRUE(controlsShown());
        log.clear();
        run(20.1);
        EXPECT_EQ(count("第2+N次计时结束"), 1);
        EXPECT_EQ(count(c.keyLine), 1);
        EXPECT_EQ(reminderUp(), c.panelAgain);
        EXPECT_EQ(gm->loopTime, c.panelAgain);
        EXPECT_EQ(tags(), c.panelAgain ? std::vector<int>{game::kTagLaterReminder} : std::vector<int>{});
        if (!c.panelAgain) {
            run(60);  // off for the rest of the level
            EXPECT_EQ(count("第2+N次计时结束"), 1);
        }
        // Takes down the panel that the keyless case leaves up; otherwise runUntilReminder() would
        // return on its first frame in the next case.
        gm->hideTimeOutPanel();
    }
}

// The key count decides only from the second expiry on, so a key found early does not cancel the
// first reminder.
TEST_F(GameControllerTest, AKeyInTheFirstTimingStillGetsTheFirstReminder) {
    keys->keysCollected = 1;
    gm->ContinuetoPlay();
    EXPECT_GT(runUntilReminder(), 20.0);
    EXPECT_EQ(tags().back(), game::kTagFirstReminder);
}

TEST_F(GameControllerTest, AnOpenReminderStopsFurtherExpiriesHoweverLongItStays) {
    gm->ContinuetoPlay();
    ASSERT_GT(runUntilReminder(), 0);
    // Six times the limit: a timer still running behind the open panel would have raised the
    // count.
    run(120);
    EXPECT_EQ(gm->timercount, 1);
    EXPECT_EQ(count("第一次计时结束") + count("第2+N次计时结束"), 1);
}

TEST_F(GameControllerTest, ClosingTheGotKeyBoxShowsControlsWithoutRestartingTheTimer) {
    gm->ContinuetoPlay();
    run(5);
    // The start time is compared exactly, since a restart 5 s into the timing would stamp a
    // clearly later value.
    const float started = gm->startTime;
    gm->HideController();
    gm->GotKeyBox->setActive(true);
    gm->CloseGotKeyBox();
    EXPECT_FALSE(gm->GotKeyBox->activeSelf());
    EXPECT_TRUE(controlsShown());
    EXPECT_EQ(gm->startTime, started);
    EXPECT_EQ(count("重新计时"), 0);
}

// Continuing, expiry, closing and winning all switch the controls, so each is run once with
// nothing to switch, and the error log must stay empty.
TEST_F(GameControllerTest, AnEmptyControlListIsValid) {
    gm->ObjectOff.clear();
    gm->ContinuetoPlay();
    EXPECT_GT(runUntilReminder(), 20.0);
    gm->hideTimeOutPanel();
    gm->GameWin();
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(GameControllerTest, RestartSoonAfterADefeatGivesOneInterstitialRequest) {
    run(3);  // the level-start interstitial has gone out
    host.clear();
    armInterstitial(e, game::kTagDefeat);
    run(0.5);
    gm->Restart();
    run(0.5);
    EXPECT_EQ(host.count("showInsertIdIndex") + host.count("showInsert"), 0) << "0.8 s after the last arming";
    run(0.5);
    EXPECT_EQ(host.count("showInsertIdIndex") + host.count("showInsert"), 1);
    run(3);
    EXPECT_EQ(host.count("showInsertIdIndex") + host.count("showInsert"), 1);
    EXPECT_EQ(tags().back(), game::kTagRestart);
}

TEST_F(GameControllerTest, WithoutTheAdBridgeTheButtonsStillWork) {
    e.destroy(*e.findPath("ADManager"));
    // Lets the removal take effect before the button is pressed. The error is expected; what
    // counts is that it does not stop the panel swap.
    frames(1);
    gm->Play();
    EXPECT_TRUE(gm->continuePanel->activeSelf());
    EXPECT_FALSE(errors().empty());
}

}  // namespace
}  // namespace rulestest
