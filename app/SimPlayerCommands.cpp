// Commands that drive the player's on-screen controls and the autonomous player.
#include <cmath>

#include "app/Sim.h"
#include "engine/core/Text.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"

namespace app {

namespace {
float argNumber(const ScriptCommand& c, size_t i) {
    float f = 0;
    if (i >= c.args.size() || !engine::parseFloat(c.args[i], f) || !std::isfinite(f))
        throw ScriptError(c.line, c.name + ": \"" + (i < c.args.size() ? c.args[i] : "") + "\" is not a number");
    return f;
}
}  // namespace

void addPlayerSimCommands(SimCommandTable& t) {
    // joystick X Y: the first joystick reads (X, Y), shortened to length 1, until changed.
    t["joystick"] = [](SimContext& s, const ScriptCommand& c) {
        auto* stick = s.engine.findFirst<kits::FloatingJoystick>(true);
        if (!stick) throw ScriptError(c.line, "joystick: the scene has no FloatingJoystick");
        stick->setScriptValue({argNumber(c, 0), argNumber(c, 1)});
    };
    // touchpad DX DY: a finger moves DX, DY pixels on the first touch-pad during the next frame.
    t["touchpad"] = [](SimContext& s, const ScriptCommand& c) {
        auto* pad = s.engine.findFirst<kits::TouchPad>(true);
        if (!pad) throw ScriptError(c.line, "touchpad: the scene has no TouchPad");
        pad->addScriptMovement({argNumber(c, 0), argNumber(c, 1)});
    };
    // goto and bot arrive with the level modules.
}

}  // namespace app
