#include "app/Play.h"

#include <filesystem>
#include <iostream>

#include "app/GameSetup.h"

namespace app {

int runPlay(const Options& options, const std::vector<std::string>&, std::ostream& err) {
    Options opts = options;
    if (opts.dataDir.empty()) {
        const char* home = std::getenv("HOME");
        opts.dataDir = std::string(home ? home : ".") + "/.local/share/grimby";
    }
    std::error_code ec;
    std::filesystem::create_directories(opts.dataDir, ec);
    GameSetup game(opts);
    game.setHost(makeSimulatedHost(game.engine(), opts));
    game.engine().log().addSink([](engine::LogLevel level, std::string_view line) {
        std::cout << (level == engine::LogLevel::Error ? "E " : "I ") << line << '\n';
    });
    err << "grimby: no window yet; running the game headless for 5 s of game time\n";
    if (!game.start()) return 1;
    for (int i = 0; i < 300; ++i) game.engine().runFrame(1.0 / 60.0);
    err << "grimby: stopped in scene " << game.engine().currentScene() << "\n";
    return 0;
}

}  // namespace app
