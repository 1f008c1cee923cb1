/*
 * Keeps the settings controller, StaticNameController's statics and the save file in step. A load
 * goes from SaveSystem through a PlayerData record into both the members and the statics; a save
 * reads the members alone, so a new win must be in wins or xmaswins before SavePlayer runs.
 */
#include "game/progress/StateNameController.h"

#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "game/progress/SaveSystem.h"

namespace game {

// With no file yet, the current counters are written to create one.
void StateNameController::onCreate() {
    if (SaveSystem::fileExists(engine())) LoadPlayer();
    else SavePlayer();
}

// Sets this controller's copy alone; SENS keeps its value, and CheckGameSettings copies it over
// this one when it next runs.
void StateNameController::onFirstFrame() { playerMouseSensitivity = 6; }

void StateNameController::LoadPlayer() {
    std::optional<PlayerData> data = SaveSystem::LoadPlayer(engine());
    // After a failed load the members and statics keep their values; SaveSystem has already logged
    // the reason.
    if (!data) return;
    wins = StaticNameController::WIN = data->Wins;
    xmaswins = StaticNameController::XMASWIN = data->XmasWins;
    // The file holds just the two counters, so a decoded record has FirstStartup false and a
    // successful load clears both flags here.
    firstStartup = StaticNameController::GAMEFIRSTLAUNCH = data->FirstStartup;
    splashScreenDisabled = StaticNameController::SHOWSPLASH = data->SplashScreenDisabled;
    engine().log().info("GAME DATA LOADED!");
}

void StateNameController::SavePlayer() {
    // Success includes a file that already held the same bytes; a failure is logged by SaveSystem.
    if (SaveSystem::SavePlayer(*this)) engine().log().info("GAME SAVED");
}

// Logs what the file decodes to and leaves the members and statics alone; values the file does not
// hold show as zero or false.
void StateNameController::Test() {
    std::optional<PlayerData> data = SaveSystem::LoadPlayer(engine());
    if (!data) return;
    engine::Log& log = engine().log();
    log.info("PostProcessing: " + engine::toText(data->PostProcessingIsOn));
    log.info("MouseSensitivity: " + engine::toText(data->PlayerMouseSensitivity));
    log.info("Wins: " + engine::toText(data->Wins));
    log.info("WinterMapWins: " + engine::toText(data->XmasWins));
    log.info("Volume: " + engine::toText(data->GameVolume));
}

void StateNameController::describe(engine::TypeInfo<StateNameController>& t) {
    t.field("postProcessingIsOn", &StateNameController::postProcessingIsOn)
        .field("playerMouseSensitivity", &StateNameController::playerMouseSensitivity)
        .field("wins", &StateNameController::wins)
        .field("xmaswins", &StateNameController::xmaswins)
        .field("gameVolume", &StateNameController::gameVolume)
        .field("firstStartup", &StateNameController::firstStartup)
        .field("splashScreenDisabled", &StateNameController::splashScreenDisabled)
        .method("LoadPlayer", &StateNameController::LoadPlayer)
        .method("SavePlayer", &StateNameController::SavePlayer)
        .method("Test", &StateNameController::Test);
}

}  // namespace game
