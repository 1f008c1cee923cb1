/*
 * Builds the record that SaveSystem encodes when saving, and names its fields for the type system.
 */
#include "game/progress/PlayerData.h"

#include "game/progress/StateNameController.h"

namespace game {

// Returns an independent copy, so later changes to the controller do not alter it. SavePlayer
// passes the result to encode, which takes the two win counters and drops the other five values.
PlayerData PlayerData::FromPlayer(const StateNameController& player) {
    PlayerData d;
    d.PostProcessingIsOn = player.postProcessingIsOn;
    d.PlayerMouseSensitivity = player.playerMouseSensitivity;
    d.Wins = player.wins;
    d.XmasWins = player.xmaswins;
    d.GameVolume = player.gameVolume;
    d.FirstStartup = player.firstStartup;
    d.SplashScreenDisabled = player.splashScreenDisabled;
    return d;
}

void PlayerData::describe(engine::TypeInfo<PlayerData>& t) {
    t.field("PostProcessingIsOn", &PlayerData::PostProcessingIsOn)
        .field("PlayerMouseSensitivity", &PlayerData::PlayerMouseSensitivity)
        .field("Wins", &PlayerData::Wins)
        .field("XmasWins", &PlayerData::XmasWins)
        .field("GameVolume", &PlayerData::GameVolume)
        .field("FirstStartup", &PlayerData::FirstStartup)
        .field("SplashScreenDisabled", &PlayerData::SplashScreenDisabled);
}

}  // namespace game
