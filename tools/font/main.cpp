// gen_font_chars CONTENTDIR OUTFILE: writes every character the game can show, as one line of
// UTF-8, for the font subsetter (tools/font/make_font.sh).
#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/font/FontCharacters.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENTDIR OUTFILE   (e.g. content build/font_chars.txt)\n",
                     argc > 0 ? argv[0] : "gen_font_chars");
        return 2;
    }
    try {
        const std::u32string chars = tools::gameCharacters(argv[1]);
        std::ofstream out(argv[2], std::ios::binary);
        out << tools::toUtf8(chars) << "\n";
        if (!out.flush()) {
            std::fprintf(stderr, "gen_font_chars: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("gen_font_chars: %zu characters to %s\n", chars.size(), argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_font_chars: %s\n", e.what());
        return 1;
    }
}
