// grimby play [options] | grimby sim SCRIPT [options]
#include <iostream>
#include <string>
#include <vector>

#include "app/OptionsParse.h"
#include "app/Play.h"
#include "app/Sim.h"

static int usage() {
    std::cerr << "usage: grimby play [options]\n"
                 "       grimby sim SCRIPT [options]\n"
                 "options: --channel N --language N --region EN|CN|APP --data DIR --seed N --scene N\n"
                 "         --video complete|close|failed --profile\n";
    return 2;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    app::Options options;
    std::vector<std::string> rest;
    std::string error;
    if (!app::parseOptions(args, 1, options, rest, error)) {
        std::cerr << "grimby: " << error << "\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    if (args[0] == "sim") {
        if (rest.size() != 1) return usage();
        return app::runSim(rest[0], options, std::cout, std::cerr);
    }
    if (args[0] == "play") return app::runPlay(options, rest, std::cerr);
    return usage();
}
