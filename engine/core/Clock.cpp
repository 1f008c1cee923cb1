#include "engine/core/Clock.h"

namespace engine {

void Clock::beginFrame(double realDt) {
    if (realDt < 0) realDt = 0;
    ++frameCount_;
    realDeltaTime_ = realDt;
    realTime_ += realDt;
    deltaTime_ = realDt * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
}

int Clock::takePhysicsSteps() {
    // A microsecond of tolerance: frame times often arrive as floats (0.02f is 0.0199999995 s)
    // or as sums that round below a whole step; without it a 50 Hz caller would skip steps.
    int steps = 0;
    while (accumulator_ + 1e-6 >= kPhysicsStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kPhysicsStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ >= kPhysicsStep) accumulator_ = 0;
    stepBase_ = double(physicsSteps_);
    return steps;
}

void Clock::beginPhysicsStep(int index) {
    physicsTime_ = (stepBase_ + index) * kPhysicsStep;
    physicsSteps_ = std::int64_t(stepBase_) + index + 1;
    inPhysicsStep_ = true;
}

}  // namespace engine
