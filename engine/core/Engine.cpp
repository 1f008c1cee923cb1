/*
 * Keeps the object tree, searches it, calls methods by name, and runs sequences and delayed calls.
 * objects_ owns the objects, while roots_ and each object's children hold plain pointers whose
 * order is the scene order. Changes are queued rather than acted on here: activity changes in
 * lifecycleQueue_, new components in pendingHooks_, destroyed objects in destroyQueue_. Failures
 * in guarded steps and in sequences end up in reportFailure, which logs them and decides whether a
 * programming fault is thrown at once or kept for the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <typeinfo>
#include <variant>

#include "engine/core/Text.h"
#include "engine/host/HostBridge.h"

namespace engine {

namespace {
// Stands in while no host is set, so host() can return a reference and the failure comes only when
// a call is made.
struct NoHost : HostBridge {
    void callStatic(const std::string&, const std::string& method, const std::vector<HostValue>&) override {
        throw HostCallFailed("no host bridge for " + method);
    }
    int callActivityInt(const std::string& method) override { throw HostCallFailed("no host bridge for " + method); }
};
NoHost noHost;
}  // namespace

Engine::Engine(const TypeRegistry& types, EngineConfig config)
    : types_(types), config_(std::move(config)), random_(config_.seed) {
    store_ = std::make_unique<KeyValueStore>(config_.dataDir, &log_);
}

Engine::~Engine() {
    // Sequences first: their frames may hold references into objects.
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
    sequences_.clear();
    roots_.clear();
    objects_.clear();
}

HostBridge& Engine::host() { return host_ ? *host_ : noHost; }

bool isProgrammingFault(const std::exception& e) {
    return dynamic_cast<const std::logic_error*>(&e) || dynamic_cast<const std::bad_optional_access*>(&e) ||
           dynamic_cast<const std::bad_variant_access*>(&e) || dynamic_cast<const std::bad_function_call*>(&e) ||
           dynamic_cast<const std::bad_cast*>(&e);
}

void Engine::reportFailure(Component& c, const char* what, const std::exception& e) {
    // Reasons carry outside text (a host's exception, an argument that did not convert).
    std::string line = c.describeSelf() + ": " + printable(what, 80) + " failed: ";
    if (!isProgrammingFault(e) || config_.survivesProgrammingFaults) {
        log_.error(line + printable(e.what(), 400));
        return;
    }
    std::string fault = line + "programming fault: " + printable(e.what(), 400);
    // Logged before the throw, because guarded and resumeSequence pass a ProgrammingFault on
    // without logging it again.
    log_.error(fault);
    // Inside a frame the rest of it still runs, so the engine is whole when the frame throws.
    if (!inFrame_) throw ProgrammingFault(fault);
    if (!pendingFault_) pendingFault_ = std::move(fault);
}

// ---- scene graph ----

SceneObject& Engine::createObject(const std::string& name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, name);
    SceneObject& o = *owned;
    objects_.push_back(std::move(owned));
    goLive(o, parent);
    return o;
}

void Engine::goLive(SceneObject& o, SceneObject* parent) {
    o.live_ = true;
    // During a load the object belongs to the scene being loaded, otherwise to the current one.
    o.sceneIndex_ = loadingScene_ >= 0 ? loadingScene_ : currentScene_;
    if (parent) {
        o.parent_ = parent;
        o.transform_.worldChanged();
        if (std::find(parent->children_.begin(), parent->children_.end(), &o) == parent->children_.end())
            parent->children_.push_back(&o);
    } else if (!o.parent_) {
        // Only a true root gets here: the recursion below passes a null parent but has set the
        // child's parent_ first.
        roots_.push_back(&o);
    }
    // Needs the parent's value to be final, so parents go live before children. A child with
    // activeSelf_ true under an inactive parent gets false.
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    // Comes after the line above because noteActivity reads activeInHierarchy_.
    for (auto& c : o.components_) {
        pendingHooks_.push_back(c.get());
        noteActivity(*c);
    }
    for (auto* child : o.children_) {
        child->parent_ = &o;
        child->transform_.worldChanged();
        goLive(*child, nullptr);
    }
}

Component& Engine::addComponent(SceneObject& object, const TypeDescriptor& type) {
    auto c = type.create();
    Component& ref = *c;
    attach(object, std::move(c), type);
    // On an object that is not live yet, goLive does these two steps later for all its components.
    if (object.live_) {
        pendingHooks_.push_back(&ref);
        noteActivity(ref);
    }
    return ref;
}

void Engine::attach(SceneObject& object, std::unique_ptr<Component> c, const TypeDescriptor& type) {
    c->object_ = &object;
    c->type_ = &type;
    c->hooks_ = types_.hookMask(type.type);
    c->order_ = types_.executionOrder(type.type);
    c->seq_ = nextSeq_++;
    object.components_.push_back(std::move(c));
}

// A root has no parent to switch it off, so the missing parent counts as active.
void Engine::activityChanged(SceneObject& o) { o.refreshActivity(o.parent_ ? o.parent_->activeInHierarchy_ : true); }

void Engine::noteActivity(Component& c) {
    // Counted even when nothing is queued below, so a system that watches the counter may reread
    // without need but misses no change noted here.
    ++activityChanges_;
    const bool active = c.object_->live_ && c.object_->activeInHierarchy_;
    const bool on = active && c.enabled_;
    // Compares with the last queued state, not the last delivered one. A new enabled component on
    // an active object goes from false/false to true/true and is queued as ordinal 1; disabling it
    // queues true/false as ordinal 2. Flipping its flag while the object is inactive queues
    // nothing.
    if (active == c.queuedActive_ && on == c.queuedOn_) return;
    c.queuedActive_ = active;
    c.queuedOn_ = on;
    lifecycleQueue_.push_back({&c, active, on, ++c.queuedCount_});
}

void Engine::destroy(SceneObject& o) {
    // Keeps an object from entering the queue twice, for example when a child is destroyed first
    // and its parent afterwards.
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    ++activityChanges_;
    destroyQueue_.push_back(&o);
    for (auto* child : o.children_) destroy(*child);
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        fn(o);
        for (auto* c : o.children_) walk(*c);
    };
    for (auto* r : roots_) walk(*r);
}

// A plain recursive function rather than a std::function walker: the renderer visits every
// component each frame, and that walker's captures were one heap allocation a visit.
bool Engine::visitTree(SceneObject& o, bool includeInactive, const std::function<bool(Component&)>& fn) {
    // Skips the whole subtree; false lets the walk go on with the next sibling, while true would
    // end it.
    if (o.destroyPending_) return false;
    if (includeInactive || o.activeInHierarchy_)
        for (auto& c : o.components_)
            if (fn(*c)) return true;
    for (auto* c : o.children_)
        if (visitTree(*c, includeInactive, fn)) return true;
    return false;
}

void Engine::visitComponents(bool includeInactive, const std::function<bool(Component&)>& fn) const {
    for (auto* r : roots_)
        if (visitTree(*r, includeInactive, fn)) return;
}

SceneObject* Engine::find(const std::string& name, bool includeInactive) const {
    SceneObject* found = nullptr;
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.destroyPending_) return false;
        if (o.name_ == name && (includeInactive || o.activeInHierarchy_)) {
            found = &o;
            return true;
        }
        for (auto* c : o.children_)
            if (walk(*c)) return true;
        return false;
    };
    for (auto* r : roots_)
        if (walk(*r)) break;
    return found;
}

// Splits at the first slash: "Canvas/BeginPanel/Play" looks for a root "Canvas" and then
// "BeginPanel/Play" below it. If several roots share the name, one that lacks the rest of the path
// is passed over for the next.
SceneObject* Engine::findPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name_ != head || r->destroyPending_) continue;
        if (slash == std::string::npos) return r;
        if (SceneObject* o = r->find(std::string_view(path).substr(slash + 1))) return o;
    }
    return nullptr;
}

std::vector<Component*> Engine::findByTypeName(const std::string& typeName) const {
    std::vector<Component*> out;
    visitComponents(true, [&](Component& c) {
        if (c.type_ && c.type_->name == typeName) out.push_back(&c);
        return false;
    });
    return out;
}

// ---- methods by name ----

void Engine::callMethod(Component& c, const MethodInfo& m, const Arg& arg) {
    // The conversion is inside the guarded step, so an argument that fails to convert is reported
    // as a failure of this method.
    guarded(c, m.name.c_str(), [&] { m.call(&c, convertArg(arg, m.arg)); });
}

bool Engine::callMethod(SceneObject& object, const std::string& method, const Arg& arg,
                        const std::string& componentType) {
    for (auto& c : object.components_) {
        if (!componentType.empty() && c->type_->name != componentType) continue;
        if (const MethodInfo* m = c->type_->method(method)) {
            callMethod(*c, *m, arg);
            // True means the method was found; a failure inside it has been logged and does not
            // change the result.
            return true;
        }
    }
    // The name may come from the host or a script: printed safely.
    log_.error("no method " + printable(method, 80) + " on " + object.path() +
               (componentType.empty() ? std::string() : " (" + printable(componentType, 80) + ")"));
    return false;
}

// ---- sequences and delayed calls ----

void Engine::startSequence(Component& owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return;
    h.promise().engine = this;
    Running r{Ref<Component>(&owner), h};
    // The first stretch runs inside this call. resumeSequence clears the handle when the sequence
    // ends or fails, so only one that is still waiting is stored.
    resumeSequence(r);
    if (r.handle) sequences_.push_back(r);
}

void Engine::resumeSequence(Running& r) {
    Component* owner = r.owner.get();
    r.handle.resume();
    auto& p = r.handle.promise();
    if (p.error) {
        // Copied out because the promise is destroyed together with the sequence's frame below.
        std::exception_ptr e = p.error;
        p.error = nullptr;
        r.handle.destroy();  // first: reporting a programming fault may throw
        r.handle = {};
        try {
            std::rethrow_exception(e);
        } catch (const ProgrammingFault&) {
            throw;  // logged already, by the step inside the sequence that met it
        } catch (const std::exception& ex) {
            if (owner) reportFailure(*owner, "sequence", ex);
        }
        return;
    }
    if (r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
        return;
    }
}

void Engine::invoke(Component& owner, const std::string& method, double delay) {
    if (!owner.type().method(method)) {
        log_.error(owner.describeSelf() + ": no method " + method + " to call later");
        return;
    }
    // With the clock at 10 and a delay of 0.5 the call is due at 10.5. The frame number is kept so
    // that even a zero delay waits for a later frame.
    delayed_.push_back({Ref<Component>(&owner), method, clock_.time() + delay, nextDelayedSeq_++, clock_.frameCount()});
}

void Engine::cancelInvokes(Component& owner) {
    std::erase_if(delayed_, [&](const Delayed& d) { return d.owner.get() == &owner; });
}

void Engine::runSequences() {
    // A sequence never resumes in the frame in which it waited; the clocks only move forward
    // at frame starts, so "due" means "due before this frame's work began".
    const double now = clock_.time(), real = clock_.realTime();
    const double frame = double(clock_.frameCount());
    // The count is fixed before the loop, so sequences started by a resume land past it and are
    // not visited in this pass.
    size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a resume can grow sequences_ and leave a reference into it dangling.
        Running r = sequences_[i];
        if (!r.handle) continue;
        if (!r.owner) {
            r.handle.destroy();
            sequences_[i].handle = {};
            continue;
        }
        auto& p = r.handle.promise();
        // The small tolerance absorbs rounding in summed frame times: a wait until 1.0 is due at
        // 0.9999999999.
        bool due = (p.wait == WaitKind::GameSeconds && now >= p.until - 1e-9) ||
                   (p.wait == WaitKind::RealSeconds && real >= p.until - 1e-9) ||
                   (p.wait == WaitKind::Frames && frame >= p.until) || p.wait == WaitKind::None;
        if (!due || p.suspendedFrame == clock_.frameCount()) continue;
        sequences_[i].handle = {};  // resume may start new sequences and grow the list
        resumeSequence(r);
        sequences_[i].handle = r.handle;
    }
    // Finished entries are removed only after the loop, so the indexes used in it stay valid.
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });

    if (delayed_.empty()) return;
    std::vector<Delayed> due;
    auto isDue = [&](const Delayed& d) { return d.due <= now + 1e-9 && d.frame != clock_.frameCount(); };
    for (auto& d : delayed_)
        if (isDue(d)) due.push_back(d);
    if (due.empty()) return;
    // Due calls leave delayed_ before any of them runs, since a called method may invoke again and
    // change that list.
    std::erase_if(delayed_, isDue);
    // Earlier due times go first, and equal ones keep the order in which they were requested:
    // (2.0, seq 5), (1.5, seq 7), (2.0, seq 3) run as seq 7, 3, 5.
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& d : due) {
        Component* c = d.owner.get();
        // A call whose owner is gone is dropped without a log line.
        if (!c) continue;
        if (const MethodInfo* m = c->type().method(d.method)) callMethod(*c, *m, Arg{});
    }
}

}  // namespace engine
