/*
 * Turns the developer switches into writes to StaticNameController's static flags, which outlive
 * this component. GrimbySettingsLoader reads ENEMYEXISTS and BRIGHTNESSHACK when it applies the
 * settings, so a change to either reaches the scene at the loader's next run.
 */
#include "game/progress/DevSettings.h"

#include "game/progress/StaticNameController.h"

namespace game {

void DevSettings::DevConsoleOn() { StaticNameController::DEV = true; }
void DevSettings::DevConsoleOff() { StaticNameController::DEV = false; }
void DevSettings::GrimbyEnabled() { StaticNameController::ENEMYEXISTS = true; }
// Once cleared, the loader's next run disables the spawner and deactivates the enemy; setting the
// flag again undoes neither.
void DevSettings::GrimbyDisabled() { StaticNameController::ENEMYEXISTS = false; }
void DevSettings::FullbrightEnabled() { StaticNameController::BRIGHTNESSHACK = true; }
void DevSettings::FullbrightDisabled() { StaticNameController::BRIGHTNESSHACK = false; }

void DevSettings::describe(engine::TypeInfo<DevSettings>& t) {
    t.method("DevConsoleOn", &DevSettings::DevConsoleOn)
        .method("DevConsoleOff", &DevSettings::DevConsoleOff)
        .method("GrimbyEnabled", &DevSettings::GrimbyEnabled)
        .method("GrimbyDisabled", &DevSettings::GrimbyDisabled)
        .method("FullbrightEnabled", &DevSettings::FullbrightEnabled)
        .method("FullbrightDisabled", &DevSettings::FullbrightDisabled);
}

}  // namespace game
