#pragma once
// An engine module that takes part in the frame: physics, navigation, animation, audio.
// Each phase is called after the behaviours' hook of the same phase.
namespace engine {

class System {
public:
    virtual ~System() = default;
    // Inside each physics step: the world's own step, after every onPhysicsStep.
    virtual void physicsStep(float /*dt*/) {}
    // After the step: trigger and collision notifications.
    virtual void afterPhysicsStep() {}
    // After every onFrame (agents, animation, sound).
    virtual void frame(float /*dt*/) {}
    virtual void afterFrame() {}
    // Before a scene's objects are destroyed on a load, and after the new one is live.
    virtual void sceneUnloading() {}
    virtual void sceneLoaded() {}
};

}  // namespace engine
