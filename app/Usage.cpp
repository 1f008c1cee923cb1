/*
 * Builds the help texts for the play and sim commands from two option tables. The three text
 * functions join a usage line, one or both tables laid out by list, and, where play is covered,
 * the window's keys. Because the tables are shared, a changed entry shows in every text that lists
 * it. Nothing here reads a command line, so an entry only documents its option.
 */
#include "app/Usage.h"

namespace app {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<OptionHelp>& sharedOptions() {
    static const std::vector<OptionHelp> options = {
        {"--channel", "N", "channel type the simulated host reports (default 1)"},
        {"--language", "N", "language code the host reports: 1 Chinese, 2 English (default 2)"},
        {"--region", "EN|CN|APP", "the ad bridge's build region (default: as the scene has it)"},
        {"--data", "DIR", "persistent-data folder (play: ~/.local/share/grimby; sim: a new empty one)"},
        {"--seed", "N", "seed of the random numbers (default 1)"},
        {"--scene", "N", "start scene by build index (default 0, the start-up scene)"},
        {"--video", "complete|close|failed", "how the simulated host ends rewarded videos"},
        {"--profile", "", "per-phase frame timings on standard error"},
        {"--help", "", "this text"},
    };
    return options;
}

// Kept apart from the shared options so that simUsageText can leave these out.
const std::vector<OptionHelp>& playOptions() {
    static const std::vector<OptionHelp> options = {
        {"--screenshot", "FILE", "write a PNG of the window after --frames frames and exit"},
        {"--frames", "N", "frames before the screenshot, drawn at a fixed 60 Hz (default 1)"},
        {"--size", "WxH", "window size in pixels (default 1280x720)"},
        {"--gles", "", "ask for an OpenGL ES 3.0 context instead of OpenGL 3.3 core"},
        {"--bot", "", "let the autonomous player play, game after game"},
        {"--no-overlay", "", "draw none of the simulated host's ads and pages (pictures of the game's own interface)"},
        {"--soak", "SECONDS", "let it play that long at 60 Hz; report memory and GL objects, fail if they grew"},
        {"--script", "FILE", "run a scenario script's commands undrawn first, then draw from there"},
    };
    return options;
}

namespace {

// Pads the option and its value to 32 columns: "  --seed N" is 10 characters and gets 22 spaces. A
// left part of 32 or more gets two spaces instead, so the description never touches it.
void list(std::string& out, const std::vector<OptionHelp>& options) {
    for (const OptionHelp& o : options) {
        std::string left = std::string("  ") + o.name;
        // An empty value marks a plain switch; the pointer itself must not be null.
        if (*o.value) left += std::string(" ") + o.value;
        if (left.size() < 32) left.resize(32, ' ');
        else left += "  ";
        out += left + o.what + "\n";
    }
}

// Both usage lines end in a newline, so one more from the caller makes a blank line.
const char* const kPlayLine = "grimby play [options]      play the game in a window\n";
const char* const kSimLine = "grimby sim SCRIPT [options] run a scenario script headless (docs/scenarios.md)\n";
const char* const kDesktop =
    "\nIn the window: WASD or the arrows walk, the mouse looks, E interacts, Space jumps,\n"
    "left Shift sprints, left Control crouches, F or the wheel switches the flashlight,\n"
    "Escape opens and closes the pause menu; closing the window asks first.\n";

}  // namespace

std::string usageText() {
    // The seven spaces match the width of "usage: ", which lines up the two commands.
    std::string out = std::string("usage: ") + kPlayLine + "       " + kSimLine + "\noptions of play and sim:\n";
    list(out, sharedOptions());
    out += "\noptions of play only:\n";
    list(out, playOptions());
    return out + kDesktop;
}

// Lists play's own options first, the reverse of usageText.
std::string playUsageText() {
    std::string out = std::string("usage: ") + kPlayLine + "\noptions:\n";
    list(out, playOptions());
    list(out, sharedOptions());
    return out + kDesktop;
}

// Omits the window keys, since sim opens no window.
std::string simUsageText() {
    std::string out = std::string("usage: ") + kSimLine + "\noptions:\n";
    list(out, sharedOptions());
    return out;
}

}  // namespace app
