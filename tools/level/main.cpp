// gen_level FILE: writes the game level's scene (normally content/scenes/level.json).

#include <cstdio>

#include "engine/core/FileIO.h"
#include "tools/level/LevelGenerator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        // argc may be 0, in which case argv[0] holds no program name and the fixed one is printed.
        // Exit code 2 means wrong usage, 1 a failed write.
        std::fprintf(stderr, "usage: %s FILE   (e.g. content/scenes/level.json)\n", argc > 0 ? argv[0] : "gen_level");
        return 2;
    }
    const std::string text = tools::levelText();
    if (!engine::writeFileAtomically(argv[1], text)) {
        std::fprintf(stderr, "gen_level: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("gen_level: wrote %zu bytes to %s\n", text.size(), argv[1]);
    return 0;
}
