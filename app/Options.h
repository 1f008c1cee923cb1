#pragma once
// Options shared by `grimby play` and `grimby sim`.
#include <cstdint>
#include <string>

namespace app {

struct Options {
    int channel = 1;          // what the simulated host answers to "getGGtype"
    int language = 2;         // what it answers to "getLanguageType"
    int region = -1;          // the bridge's Locale_area: 0 EN, 1 CN, 2 APP; -1 as the scene has it
    std::string dataDir;      // persistent-data folder; empty: a new empty one
    std::uint64_t seed = 1;
    int scene = 0;            // start scene
    bool profile = false;
    std::string video = "complete";  // how the simulated host ends a rewarded video: complete|close|failed
    bool help = false;               // --help: print the command's options and do nothing else
    bool survivesProgrammingFaults = false;  // the phone: faults of our own code are logged, not fatal
    // False: pictures are read for their size at load and decoded when first drawn (grimby play:
    // a hidden panel's never are), or never (grimby sim).
    bool decodePicturesAtLoad = true;
};

}  // namespace app
