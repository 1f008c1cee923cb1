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
    // A small tolerance keeps 0.02 from being missed by rounding of the accumulated sum.
    int steps = 0;
    while (accumulator_ + 1e-9 >= kPhysicsStep && steps < kMaxStepsPerFrame) {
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
