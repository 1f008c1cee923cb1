// Settings application: the process-wide flags carried into the level at its creation and at
// each resume, including the developer switches.
#include "game/enemy/GrimbySpawn.h"
#include "game/progress/DevSettings.h"
#include "game/progress/GrimbySettingsLoader.h"
#include "game/progress/OptionsControls.h"
#include "game/progress/StateNameController.h"
#include "game/rules/RulesFixture.h"

namespace rulestest {
namespace {

using game::StaticNameController;

// Runs the settings loader inside a small level and checks what it writes there from the static
// flags of StaticNameController. The fixture wires one loader to the enemy, its spawn, three
// effect objects and the settings record, and adds the options and developer components that
// change the flags. A test sets flags directly or through those components, then lets a frame run
// for the creation pass or calls the two check methods for a later pass. Flags for the creation
// pass must be in place before the first frame.
class SettingsLoaderTest : public RulesTest {
protected:
    // Everything the loader touches, then the loader itself, as the level's creation runs it.
    game::GrimbySettingsLoader& makeLevel() {
        // The holders and the enemy are made first because their pointers are copied into the
        // spawn and the loader below.
        makeHolders();
        makeEnemy({0, 0, 0}, true);
        record = &e.createObject("Settings").addComponent<game::StateNameController>();
        spawn = &e.createObject("Spawn").addComponent<game::GrimbySpawn>();
        spawn->grimby = enemy;
        auto& l = e.createObject("Loader").addComponent<game::GrimbySettingsLoader>();
        l.trevant = trevant;
        l.StateNameController = record;
        l.grimbySpawn = spawn;
        l.generalPostProcessingVolume = &panel("GeneralVolume", true);
        l.grimbyChaseEffectsVolume = &panel("ChaseEffects", true);
        l.fullbrightenabler = &panel("Fullbright", false);
        l.grimbyEnemy = enemy;
        loader = &l;
        engine::SceneObject& menu = e.createObject("OptionsMenu");
        options = &menu.addComponent<game::OptionsControls>();
        dev = &menu.addComponent<game::DevSettings>();
        return l;
    }
    game::StateNameController* record = nullptr;
    game::GrimbySpawn* spawn = nullptr;
    game::GrimbySettingsLoader* loader = nullptr;
    game::OptionsControls* options = nullptr;
    game::DevSettings* dev = nullptr;
};

TEST_F(SettingsLoaderTest, ProcessStartValuesGoIntoTheLevelAtCreation) {
    makeLevel();
    // Set after the components are added, yet still in time: the loader's references are also
    // assigned after addComponent, so its creation work has to wait for the first frame.
    StaticNameController::SENS = 0;
    frames(1);
    EXPECT_FALSE(record->postProcessingIsOn);
    EXPECT_FALSE(loader->grimbyChaseEffectsVolume->activeSelf());
    EXPECT_TRUE(loader->generalPostProcessingVolume->activeSelf());
    EXPECT_FALSE(loader->fullbrightenabler->activeSelf());
    // Zero is carried over as it stands, with no default put in its place.
    EXPECT_FLOAT_EQ(trevant->mouseSensitivity, 0);
    EXPECT_TRUE(enemy->activeSelf());
    EXPECT_TRUE(spawn->enabled());
}

TEST_F(SettingsLoaderTest, FlagsSetBeforeTheLevelAreAppliedAtCreation) {
    StaticNameController::POSTPROCESS = true;
    StaticNameController::SENS = 7.5f;
    StaticNameController::BRIGHTNESSHACK = true;
    StaticNameController::ENEMYEXISTS = false;
    makeLevel();
    frames(1);
    EXPECT_TRUE(loader->grimbyChaseEffectsVolume->activeSelf());
    EXPECT_FLOAT_EQ(trevant->mouseSensitivity, 7.5f);
    EXPECT_TRUE(loader->fullbrightenabler->activeSelf());
    // One flag has two effects: the spawn component is disabled and the enemy object becomes
    // inactive.
    EXPECT_FALSE(spawn->enabled());
    EXPECT_FALSE(enemy->activeSelf());
}

TEST_F(SettingsLoaderTest, OptionsAndDeveloperSwitchesReachTheLevelOnlyWhenReapplied) {
    makeLevel();
    frames(1);
    struct Step {
        // A plain function pointer, so the lambdas in the table can't capture anything and get
        // both components as arguments.
        void (*change)(game::OptionsControls&, game::DevSettings&);
        bool enemyOn, fullbright, chaseEffects;
        float sensitivity;
    };
    // The rows run in order on one level and each states the whole expected result, not just its
    // own change. Sensitivity 3 comes from the first row and must survive the other six, so moving
    // a row means working out the later ones again.
    const Step steps[] = {
        {[](auto& o, auto&) { o.SetMouseSensitivity(3); }, true, false, false, 3},
        {[](auto& o, auto&) { o.PostProcessingEnabler(); }, true, false, true, 3},
        {[](auto&, auto& d) { d.FullbrightEnabled(); }, true, true, true, 3},
        {[](auto&, auto& d) { d.GrimbyDisabled(); }, false, true, true, 3},
        // Switched back on, the enemy stays out of this level.
        {[](auto&, auto& d) { d.GrimbyEnabled(); }, false, true, true, 3},
        {[](auto&, auto& d) { d.FullbrightDisabled(); }, false, false, true, 3},
        {[](auto& o, auto&) { o.PostProcessingDisabler(); }, false, false, false, 3},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        const bool enemyBefore = enemy->activeSelf();
        s.change(*options, *dev);
        EXPECT_EQ(enemy->activeSelf(), enemyBefore) << "a switch alone changes nothing in the level";
        // The expectations are read after both calls, so the table doesn't tell which of the two
        // applies which flag.
        loader->CheckGameSettings();
        loader->CheckOtherGameSettings();
        EXPECT_EQ(enemy->activeSelf(), s.enemyOn);
        // The spawn must follow the enemy in each row, including the one that switches the enemy
        // back on, where both stay off.
        EXPECT_EQ(spawn->enabled(), s.enemyOn);
        EXPECT_EQ(loader->fullbrightenabler->activeSelf(), s.fullbright);
        EXPECT_EQ(loader->grimbyChaseEffectsVolume->activeSelf(), s.chaseEffects);
        EXPECT_FLOAT_EQ(trevant->mouseSensitivity, s.sensitivity);
    }
    dev->DevConsoleOn();
    EXPECT_TRUE(StaticNameController::DEV);
    dev->DevConsoleOff();
    EXPECT_FALSE(StaticNameController::DEV);
}

}  // namespace
}  // namespace rulestest
