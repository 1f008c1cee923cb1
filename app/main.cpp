// grimby play [options] | grimby sim SCRIPT [options] | grimby --help
#include <iostream>
#include <string>
#include <vector>

#include "app/OptionsParse.h"
#include "app/Play.h"
#include "app/Sim.h"
#include "app/Usage.h"
#include "engine/core/Engine.h"

// Picks the command from the first word and hands the remaining words, split into options and
// leftovers, to the simulation or the windowed game, whose result becomes the exit code. Help that
// was asked for goes to standard output with 0; a command line that cannot be used ends with 2 and
// a message on standard error.
static int usage() {
    std::cerr << app::usageText();
    return 2;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << app::usageText();
        return 0;
    }
    app::Options options;
    std::vector<std::string> rest;
    std::string error;
    // Parsing starts at index 1, past the command, which is not checked until later: a bad option
    // after an unknown command is reported as the option's error.
    if (!app::parseOptions(args, 1, options, rest, error)) {
        std::cerr << "grimby: " << error << "\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    try {
        if (args[0] == "sim") {
            if (options.help) {
                std::cout << app::simUsageText();
                return 0;
            }
            // Exactly one leftover word, the script, is accepted: none, or two as in "sim a b",
            // prints the help and returns 2.
            if (rest.size() != 1) return usage();
            return app::runSim(rest[0], options, std::cout, std::cerr);
        }
        if (args[0] == "play") {
            if (options.help) {
                std::cout << app::playUsageText();
                return 0;
            }
            return app::runPlay(options, rest, std::cerr);
        }
    } catch (const engine::ProgrammingFault& e) {
        // Logged already where it was met; the desktop stops on it, as tests do.
        std::cout.flush();
        std::cerr << "grimby: stopped on a programming fault: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "grimby: unknown command \"" << args[0] << "\"\n";
    return usage();
}
