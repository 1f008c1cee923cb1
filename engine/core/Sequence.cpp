/*
 * Records on a suspending coroutine's promise what it waits for.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Engine.h"

namespace engine {

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
    // The promise's engine must be set before the body first waits. At frame 100, waitFrame()
    // stores 101 in until.
    auto& p = h.promise();
    const Clock& c = p.engine->clock();
    p.wait = kind;
    p.suspendedFrame = c.frameCount();
    switch (kind) {
        case WaitKind::GameSeconds: p.until = c.time() + amount; break;
        case WaitKind::RealSeconds: p.until = c.realTime() + amount; break;
        case WaitKind::Frames: p.until = double(c.frameCount()) + amount; break;
        case WaitKind::None: p.until = 0; break;
    }
}

}  // namespace engine
