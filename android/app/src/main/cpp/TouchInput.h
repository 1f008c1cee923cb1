#pragma once
// A platform touch event (the MotionEvent's action and the pointers it carries) as the
// pointer events the game's routing takes, one per pointer that went down, moved or lifted.
#include <vector>

namespace shell {

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    int id = 0;        // the platform's pointer id: stable while that finger is down
    float x = 0, y = 0;  // pixels, origin top-left as the platform gives them
};

// MotionEvent action codes.
enum MotionAction {
    kActionDown = 0, kActionUp = 1, kActionMove = 2, kActionCancel = 3, kActionOutside = 4,
    kActionPointerDown = 5, kActionPointerUp = 6,
};

// `actionIndex` names the pointer that went down or up; a move moves every pointer; a cancel
// ends the whole gesture (one Cancel event). Unknown actions and bad indices give nothing.
std::vector<PointerEvent> pointerEvents(int action, int actionIndex, int count, const int* ids, const float* xs,
                                        const float* ys);

}  // namespace shell
