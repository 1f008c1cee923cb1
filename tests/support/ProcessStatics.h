#pragma once
// Every fixture of the game's modules starts from a new process's static state: the fields the
// game's design keeps per process (flags, singletons, the save file's path), each folder
// resetting its own.
#include "game/GameTypes.h"
#include "localisation/LocTypes.h"
#include "sdk/LanguageWidgetTypes.h"
#include "sdk/SdkTypes.h"

namespace support {

inline void resetProcessStatics() {
    game::resetGameStatics();
    sdk::resetSdkStatics();
    sdk::resetSdkLanguageStatics();
    loc::resetLocStatics();
}

}  // namespace support
