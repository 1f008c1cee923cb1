// The sim's `bot win SECONDS`: the autonomous player plays from wherever the game stands until
// it has won; a FAIL, with what it was doing, once SECONDS of game time have passed without.
#include <cmath>
#include <memory>

#include "app/Sim.h"
#include "engine/core/Text.h"
#include "game/bot/AutoPlayer.h"

namespace app {

namespace {

void botCommand(SimContext& s, const ScriptCommand& c) {
    if (c.args.empty() || c.args[0] != "win")
        throw ScriptError(c.line, "bot: the only form is \"bot win SECONDS\"");
    float seconds = 0;
    if (c.args.size() != 2 || !engine::parseFloat(c.args[1], seconds) || !std::isfinite(seconds) || seconds <= 0)
        throw ScriptError(c.line, "bot win: \"" + (c.args.size() > 1 ? c.args[1] : std::string()) +
                                      "\" is not a number of seconds above 0");
    engine::Engine& e = s.engine;
    game::AutoPlayer::Settings settings;
    settings.seed = e.config().seed;
    game::AutoPlayer bot(e, settings);

    const double gameStart = e.clock().time();
    const double realStart = e.clock().realTime();
    // A stopped game clock must not hold the run for ever: real time is bounded too.
    const double realLimit = double(seconds) * 4 + 60;
    while (!bot.won()) {
        const double played = e.clock().time() - gameStart;
        if (played >= seconds || e.clock().realTime() - realStart >= realLimit)
            throw ExpectationFailed("the bot to win within " + engine::toText(seconds) + " s of game time; after " +
                                    engine::toText(float(played)) + " s it was " + bot.doing());
        bot.beforeFrame(s.dt);
        s.runFrames(1);
    }
}

}  // namespace

void addBotSimCommand(SimCommandTable& table) { table["bot"] = botCommand; }

}  // namespace app
