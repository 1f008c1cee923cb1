/*
 * Turns one touch action into pointer events: a down or up concerns the pointer at actionIndex, a
 * move lists all count pointers.
 */
#include "TouchInput.h"

namespace shell {

std::vector<PointerEvent> pointerEvents(int action, int actionIndex, int count, const int* ids, const float* xs,
                                        const float* ys) {
    using Kind = PointerEvent::Kind;
    std::vector<PointerEvent> out;
    auto one = [&](Kind kind) {
        // An index outside the arrays adds nothing: count 2 with actionIndex 2 gives an empty
        // list.
        if (actionIndex >= 0 && actionIndex < count) out.push_back({kind, ids[actionIndex], xs[actionIndex], ys[actionIndex]});
    };
    switch (action) {
        case kActionDown:
        case kActionPointerDown: one(Kind::Down); break;
        case kActionUp:
        case kActionPointerUp: one(Kind::Up); break;
        case kActionMove:
            for (int i = 0; i < count; ++i) out.push_back({Kind::Move, ids[i], xs[i], ys[i]});
            break;
        // One event stands for all pointers, so its id and position are just zeros.
        case kActionCancel: out.push_back({Kind::Cancel, 0, 0, 0}); break;
        default: break;  // hover, outside and the rest are not play
    }
    return out;
}

}  // namespace shell
