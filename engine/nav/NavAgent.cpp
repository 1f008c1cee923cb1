/*
 * Keeps an agent's destination and the flags that tell whether its path still serves it.
 * setDestination records a target and clears the flags when a new plan is needed; no path is
 * planned here. Path, velocity and distance questions go to the system while the agent holds a
 * slot, and have plain fallbacks otherwise.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "engine/nav/NavSystem.h"

namespace engine {

NavAgent::~NavAgent() {
    if (system_) system_->unregisterAgent(*this);
}

bool NavAgent::setDestination(Vec3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        engine().log().error(describeSelf() + ": destination ignored, it is not a finite point");
        return false;
    }
    // Compared with the stored point, which stays as it was, so a repeated target skips the mesh
    // query below.
    if (hasDestination_ && glm::length(target - destination_) < 1e-3f) return true;
    if (system_ && system_->hasMesh() && !system_->nearestPoint(target)) {
        if (!loggedBadDestination_)
            engine().log().error(describeSelf() + ": destination (" + toText(target.x) + ", " + toText(target.y) +
                                 ", " + toText(target.z) + ") is not on the navigation mesh");
        loggedBadDestination_ = true;
        return false;
    }
    loggedBadDestination_ = false;
    destination_ = target;
    hasDestination_ = true;
    // Measured from the planned point, not the previous target, so small steps add up until they
    // force a new plan. With 4 m to go the slack is 0.4 m; with 30 m it is capped at 1 m.
    if (targetSent_ || arrived_) {
        const float toGo = glm::length(target - object().transform().position());
        const float slack = std::clamp(0.1f * toGo, 0.05f, 1.0f);
        if (glm::length(target - sentDestination_) <= slack) return true;
    }
    loggedUnreachable_ = false;
    targetSent_ = false;
    arrived_ = false;
    return true;
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    // Off the mesh there is no path to measure, so this is the straight line.
    if (!system_ || slot_ < 0) return glm::length(destination_ - object().transform().position());
    return system_->remainingDistance(*this);
}

bool NavAgent::hasPath() const { return system_ && slot_ >= 0 && hasDestination_ && system_->hasPath(*this); }

Vec3 NavAgent::velocity() const { return system_ && slot_ >= 0 ? system_->velocity(*this) : Vec3(0); }

void NavAgent::warp(Vec3 position) {
    object().transform().setPosition(position + Vec3(0, baseOffset, 0));
    if (system_) system_->agentOff(*this);  // placed again at the next frame
}

// destination_ keeps its old value, but with hasDestination_ false the same point can be set again
// and is planned afresh.
void NavAgent::ResetPath() {
    hasDestination_ = false;
    targetSent_ = false;
    arrived_ = false;
}

void NavAgent::onCreate() {
    if (auto* sys = engine().findSystem<NavSystem>()) sys->registerAgent(*this);
}
void NavAgent::onEnable() {}
void NavAgent::onDisable() {
    if (system_) system_->agentOff(*this);
}

void NavAgent::describe(TypeInfo<NavAgent>& t) {
    t.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("isStopped", &NavAgent::isStopped)
        .field("updateRotation", &NavAgent::updateRotation)
        .method("ResetPath", &NavAgent::ResetPath);
}

}  // namespace engine
