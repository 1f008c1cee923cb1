// The frame: one line per phase, in the order every part of the game relies on.
#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
bool runsBefore(const Component* a, const Component* b);
using Steady = std::chrono::steady_clock;
std::int64_t since(Steady::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - t).count();
}
}  // namespace

void Engine::runFrame(double realDt) {
    auto frameStart = Steady::now();
    auto t = frameStart;
    auto mark = [&](Phase p) {
        if (!profile_.enabled()) return;
        auto now = Steady::now();
        profile_.add(p, std::chrono::duration_cast<std::chrono::nanoseconds>(now - t).count());
        t = now;
    };
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    clock_.beginFrame(realDt);
    input_.beginFrame(float(realDt));

    runCreationSteps();                             mark(Phase::Creation);
    deliverMessages();                              mark(Phase::Messages);
    runFirstFrames();                               mark(Phase::FirstFrame);
    runPhysics();                                   mark(Phase::Physics);
    runHookList(frameList_, kHookFrame);
    for (auto& s : systems_) s->frame(clock_.deltaTime());
                                                    mark(Phase::Frame);
    runSequences();                                 mark(Phase::Sequences);
    runHookList(afterFrameList_, kHookAfterFrame);
    for (auto& s : systems_) s->afterFrame();
                                                    mark(Phase::AfterFrame);
    endOfFrame();                                   mark(Phase::EndOfFrame);
    if (profile_.enabled()) profile_.addFrame(since(frameStart));
    throwPendingFault();
}

void Engine::throwPendingFault() {
    if (!pendingFault_) return;
    std::string fault = std::move(*pendingFault_);
    pendingFault_.reset();
    throw ProgrammingFault(fault);
}

void Engine::deliverMessages() {
    if (MessageQueue::Refused r = messages_.takeRefused(); r.any()) {
        std::string line = "host messages refused:";
        if (r.full) line += " " + std::to_string(r.full) + " while the queue was full";
        if (r.full && r.tooLong) line += ",";
        if (r.tooLong) line += " " + std::to_string(r.tooLong) + " with a name or argument too long";
        log_.error(line);
    }
    // A bounded number a frame: a flood from the host costs frames, never one frozen frame.
    if (delivering_.capacity() < kMessagesPerFrame) delivering_.reserve(kMessagesPerFrame);
    messages_.takeUpTo(kMessagesPerFrame, delivering_);
    for (Message& m : delivering_) {
        SceneObject* target = find(m.object);
        if (!target) {
            log_.error("message " + printable(m.method, 80) + " for " + printable(m.object, 80) +
                       ": no active object of that name");
            continue;
        }
        callMethod(*target, m.method, Arg{std::move(m.arg)});
    }
    delivering_.clear();
}

void Engine::runCreationSteps() {
    // Once created, a component hears of every transition in the order it was made, each as it
    // was then: switched off and on again it gets onDisable, then onEnable, because scenes
    // switch a panel off and on to refresh it and widgets count enables. Before that, the
    // creation step goes by the state now (an object made and switched off at once is created
    // when it is first switched on), and the transitions that led to it are spent.
    // A hook may switch other objects; their steps run in the same call, up to a bound that
    // keeps two behaviours switching each other from holding the frame.
    for (int pass = 0; pass < 64 && !lifecycleQueue_.empty(); ++pass) {
        lifecycleRunning_.swap(lifecycleQueue_);
        for (const Transition& t : lifecycleRunning_) {
            Component* c = t.component;
            if (c->object_->destroyPending_ || t.ordinal <= c->consumedUpTo_) continue;
            bool on = t.activeAndEnabled;
            if (!c->created_) {
                if (!c->object_->activeInHierarchy_) continue;
                c->created_ = true;
                c->consumedUpTo_ = c->queuedCount_;
                on = c->isActiveAndEnabled();
                guarded(*c, "onCreate", [&] { c->onCreate(); });
            }
            if (c->object_->destroyPending_) continue;
            if (on && !c->notifiedOn_) {
                c->notifiedOn_ = true;
                if (!c->started_ && !c->inStartQueue_) {
                    c->inStartQueue_ = true;
                    startQueue_.push_back(c);
                }
                guarded(*c, "onEnable", [&] { c->onEnable(); });
            } else if (!on && c->notifiedOn_) {
                c->notifiedOn_ = false;
                guarded(*c, "onDisable", [&] { c->onDisable(); });
            }
        }
        lifecycleRunning_.clear();
    }
}

void Engine::runFirstFrames() {
    // Components waiting for their first frame, in execution order. One switched off again
    // before its first frame waits for its next onEnable.
    if (startQueue_.empty()) return;
    std::vector<Component*> ready;
    ready.swap(startQueue_);
    std::erase_if(ready, [](Component* c) {
        c->inStartQueue_ = false;
        return c->started_ || !c->notifiedOn_ || !c->isActiveAndEnabled() || c->object_->destroyPending_;
    });
    std::stable_sort(ready.begin(), ready.end(), runsBefore);
    for (Component* c : ready) {
        c->started_ = true;
        if (c->hooks_ & kHookFirstFrame) guarded(*c, "onFirstFrame", [&] { c->onFirstFrame(); });
    }
}

void Engine::runPhysics() {
    int steps = clock_.takePhysicsSteps();
    for (int i = 0; i < steps; ++i) {
        clock_.beginPhysicsStep(i);
        runHookList(physicsList_, kHookPhysicsStep);
        for (auto& s : systems_) s->physicsStep(float(Clock::kPhysicsStep));
        for (auto& s : systems_) s->afterPhysicsStep();
        clock_.endPhysicsStep();
    }
}

void Engine::runHookList(std::vector<Component*>& list, unsigned hook) {
    mergePendingHooks();
    const size_t n = list.size();  // components added meanwhile wait for the next pass
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_ || c->object_->destroyPending_) continue;
        switch (hook) {
            case kHookFrame: guarded(*c, "onFrame", [&] { c->onFrame(); }); break;
            case kHookAfterFrame: guarded(*c, "onAfterFrame", [&] { c->onAfterFrame(); }); break;
            case kHookPhysicsStep: guarded(*c, "onPhysicsStep", [&] { c->onPhysicsStep(); }); break;
            default: break;
        }
    }
}

namespace {
bool runsBefore(const Component* a, const Component* b) {
    return a->executionOrder() != b->executionOrder() ? a->executionOrder() < b->executionOrder()
                                                       : a->sequence() < b->sequence();
}
}  // namespace

void Engine::mergePendingHooks() {
    if (pendingHooks_.empty()) return;
    std::vector<Component*> pending;
    pending.swap(pendingHooks_);
    auto insert = [](std::vector<Component*>& list, Component* c) {
        list.insert(std::upper_bound(list.begin(), list.end(), c, runsBefore), c);
    };
    for (Component* c : pending) {
        if (c->object_->destroyPending_) continue;
        if (c->hooks_ & kHookFrame) insert(frameList_, c);
        if (c->hooks_ & kHookAfterFrame) insert(afterFrameList_, c);
        if (c->hooks_ & kHookPhysicsStep) insert(physicsList_, c);
    }
}

void Engine::endOfFrame() {
    destroyQueued();
    if (requestedScene_ >= 0) {
        int index = requestedScene_;
        requestedScene_ = -1;
        loadSceneNow(index);
    }
}

void Engine::destroyQueued() {
    if (destroyQueue_.empty()) return;
    std::vector<SceneObject*> queue;
    queue.swap(destroyQueue_);
    for (SceneObject* o : queue)
        for (auto& c : o->components_) {
            Component* cp = c.get();
            if (cp->notifiedOn_) {
                cp->notifiedOn_ = false;
                guarded(*cp, "onDisable", [&] { cp->onDisable(); });
            }
            if (cp->created_) guarded(*cp, "onDestroy", [&] { cp->onDestroy(); });
        }
    purgeDestroyed();
}

void Engine::purgeDestroyed() {
    auto gone = [](Component* c) { return c->object_->destroyPending_; };
    std::erase_if(frameList_, gone);
    std::erase_if(afterFrameList_, gone);
    std::erase_if(physicsList_, gone);
    std::erase_if(startQueue_, gone);
    std::erase_if(pendingHooks_, gone);
    std::erase_if(lifecycleQueue_, [](const Transition& t) { return t.component->object_->destroyPending_; });
    std::erase_if(roots_, [](SceneObject* o) { return o->destroyPending_; });
    // Detach from surviving parents, then free. Children go with their parents.
    for (auto& o : objects_)
        if (o->destroyPending_ && o->parent_ && !o->parent_->destroyPending_) std::erase(o->parent_->children_, o.get());
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyPending_; });
    // Anything that was only waiting on a destroyed owner goes at its next turn (weak handles).
    for (auto& r : sequences_)
        if (r.handle && !r.owner) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
    std::erase_if(delayed_, [](const Delayed& d) { return !d.owner; });
}

}  // namespace engine
