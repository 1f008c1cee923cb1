#pragma once
// The engine's clocks. Game time is real frame time multiplied by the time scale; real time
// is never scaled. Physics steps are fixed at 0.02 s of game time, taken from an accumulator.
#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr double kPhysicsStep = 0.02;   // seconds of game time
    static constexpr int kMaxStepsPerFrame = 8;     // a slow frame drops the rest of its backlog

    // Game clock in seconds. Inside a physics step it reads the time at which that step began.
    double time() const { return inPhysicsStep_ ? physicsTime_ : time_; }
    // Duration of the current frame in game seconds; inside a physics step the step's length.
    float deltaTime() const { return inPhysicsStep_ ? float(kPhysicsStep) : float(deltaTime_); }
    double realTime() const { return realTime_; }
    float realDeltaTime() const { return float(realDeltaTime_); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Time at which the latest physics step began (game seconds).
    double physicsTime() const { return physicsTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Driven by the engine's frame.
    void beginFrame(double realDt);
    // Number of physics steps this frame owes; consumes them from the accumulator.
    int takePhysicsSteps();
    void beginPhysicsStep(int index);
    void endPhysicsStep() { inPhysicsStep_ = false; }

private:
    double time_ = 0, deltaTime_ = 0, realTime_ = 0, realDeltaTime_ = 0;
    double accumulator_ = 0;
    std::int64_t physicsSteps_ = 0;  // steps taken so far; physicsTime_ = steps × step length
    double physicsTime_ = 0;
    double stepBase_ = 0;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
