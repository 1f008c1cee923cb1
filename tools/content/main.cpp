// gen_content OUTDIR [STREAMINGDIR]: writes the generated textures, interface pictures and sounds
// below OUTDIR (normally content/assets), and the streaming assets below STREAMINGDIR (normally
// content/streaming).

#include "tools/content/ContentGenerator.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR [STREAMINGDIR]   (e.g. content/assets content/streaming)\n",
                     argc > 0 ? argv[0] : "gen_content");
        return 2;
    }
    if (argc == 3) {
        const std::string error = tools::writeContent(argv[2], tools::generateStreamingAssets());
        if (!error.empty()) {
            std::fprintf(stderr, "gen_content: %s\n", error.c_str());
            return 1;
        }
    }
    const auto files = tools::generateContent();
    const std::string error = tools::writeContent(argv[1], files);
    if (!error.empty()) {
        std::fprintf(stderr, "gen_content: %s\n", error.c_str());
        return 1;
    }
    std::size_t bytes = 0;
    for (const auto& f : files) bytes += f.bytes.size();
    std::printf("gen_content: wrote %zu files (%zu bytes) to %s\n", files.size(), bytes, argv[1]);
    return 0;
}
