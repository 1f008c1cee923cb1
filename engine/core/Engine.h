#pragma once
// The engine: scene graph, services and the frame. Everything runs on the main thread except
// MessageQueue::post.
//
// One frame (runFrame):
//   1. creation steps               5. onFrame, then systems
//   2. deliver host messages        6. due sequences and delayed calls
//   3. onFirstFrame                 7. onAfterFrame, then systems
//   4. physics steps                8. destroy what was marked; a requested scene load
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/MessageQueue.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/System.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class HostBridge;

struct EngineConfig {
    std::string contentDir;        // content/: scenes, assets
    std::string dataDir;           // the app's persistent-data folder; empty: nothing persists
    std::string streamingAssetsDir;
    std::uint64_t seed = 1;
    // A phone logs a fault of our own code and plays on; tests and the runner must stop on it.
    bool survivesProgrammingFaults = false;
    // False: pictures are read for their size alone at load, and their pixels decoded only when
    // something asks for them (Resources::withPixels: the renderer's first upload), so a run
    // that never draws decodes none and a drawn one only those it shows.
    bool decodesPictures = true;
};

// A fault of our own code met inside a step: std::logic_error and its kin (a bad optional,
// variant, cast or empty function), that is a broken invariant, never bad content or a failing
// host. The step is logged like any failure; then the frame finishes and runFrame throws this
// (between frames the call that met it throws at once), unless survivesProgrammingFaults.
struct ProgrammingFault : std::logic_error {
    explicit ProgrammingFault(const std::string& what) : std::logic_error(what) {}
};
bool isProgrammingFault(const std::exception& e);

class Engine {
public:
    Engine(const TypeRegistry& types, EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    const TypeRegistry& types() const { return types_; }
    const EngineConfig& config() const { return config_; }
    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    KeyValueStore& store() { return *store_; }
    MessageQueue& messages() { return messages_; }
    Profile& profile() { return profile_; }
    // The host bridge; calls fail with HostCallFailed while none is set.
    HostBridge& host();
    void setHost(HostBridge* host) { host_ = host; }

    // Systems (physics, navigation, animation, audio), called in the order added.
    template <class S, class... Args>
    S& addSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systemsByType_[typeid(S)] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* findSystem() const {
        auto it = systemsByType_.find(typeid(S));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }
    template <class S>
    S& system() const {
        if (S* s = findSystem<S>()) return *s;
        throw std::logic_error(std::string("engine system missing: ") + typeid(S).name());
    }

    // Scene graph. New objects are live at once; their hooks start with the next frame.
    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
    // Marks the object and its subtree; they are removed at the end of the frame.
    void destroy(SceneObject& object);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Depth first over every live object in scene order, inactive ones included.
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;
    // The first object with that name (only active ones unless includeInactive).
    SceneObject* find(const std::string& name, bool includeInactive = false) const;
    // An object by its path from its root ("Canvas/BeginPanel/Play"), inactive ones included.
    SceneObject* findPath(const std::string& path) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        T* found = nullptr;
        visitComponents(includeInactive, [&](Component& c) {
            if (!found) found = dynamic_cast<T*>(&c);
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        visitComponents(includeInactive, [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            return false;
        });
        return out;
    }
    // fn(T&) for every component of type T in scene order, without building a list (for the
    // per-frame paths that must not allocate).
    template <class T, class Fn>
    void forEachComponent(Fn&& fn, bool includeInactive = false) const {
        visitComponents(includeInactive, [&fn](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) fn(*t);
            return false;
        });
    }
    // Components whose type has the given name, in scene order, inactive ones included.
    std::vector<Component*> findByTypeName(const std::string& typeName) const;

    // Adds a component of a registered type; its hooks run from the next frame.
    Component& addComponent(SceneObject& object, const TypeDescriptor& type);
    // For the scene loader: a component on an object that is not live yet.
    Component& stageComponent(SceneObject& object, const TypeDescriptor& type);
    // Makes loaded objects live (they belong to the scene being loaded).
    void adopt(struct StagedScene& staged);

    // Scenes, by build index (content/scenes/build.json).
    void setBuildList(std::vector<std::string> sceneFiles) { buildList_ = std::move(sceneFiles); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int sceneCount() const { return int(buildList_.size()); }
    // Loads at the end of this frame (or of the next one when called between frames).
    void requestSceneLoad(int buildIndex);
    // Unloads and loads at once; for start-up and tests. False (logged) on a bad file.
    bool loadSceneNow(int buildIndex);
    int currentScene() const { return currentScene_; }

    // The game asks to end the process (the host's exit hand-shake): the platform's loop
    // stops after the frame it is in, as a player closing the app would.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // How many times any object's layer has changed: a system that keeps layers beside its
    // own records (the physics queries' filters) reads them again when this moves.
    std::uint64_t layerChanges() const { return layerChanges_; }
    // Counts the moments a component may have been switched on or off (its own flag, its
    // object's activity, going live) or an object marked for destruction: while it stands, a
    // system that read isActiveAndEnabled() and isDestroyPending() may keep what it read.
    std::uint64_t activityChanges() const { return activityChanges_; }

    // Sequences and delayed calls of a component.
    void startSequence(Component& owner, Sequence seq);
    // Calls owner's bindable method `method` after `delay` seconds of game clock.
    void invoke(Component& owner, const std::string& method, double delay);
    void cancelInvokes(Component& owner);

    // Calls fn as a step of c; a failure is logged with c's type and path. Content and host
    // faults end only that step; a programming fault also fails the frame (ProgrammingFault).
    template <class Fn>
    void guarded(Component& c, const char* what, Fn&& fn) {
        try {
            fn();
        } catch (const ProgrammingFault&) {
            throw;  // logged already, by the step that met it
        } catch (const std::exception& e) {
            reportFailure(c, what, e);
        }
    }
    void reportFailure(Component& c, const char* what, const std::exception& e);

    // Calls a bindable method by name on the first component of `object` that has it.
    // Errors (no such method, bad argument, failure inside) are logged, not thrown.
    bool callMethod(SceneObject& object, const std::string& method, const Arg& arg,
                    const std::string& componentType = {});
    void callMethod(Component& c, const MethodInfo& m, const Arg& arg);

    // The frame.
    void runFrame(double realDt);
    // Host messages delivered in one frame at most; the rest wait for the next, in order.
    static constexpr std::size_t kMessagesPerFrame = 64;

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneLoader;
    struct Running { Ref<Component> owner; Sequence::Handle handle; };
    struct Delayed { Ref<Component> owner; std::string method; double due; unsigned long long seq; std::int64_t frame; };
    // A change of a component's state, as it was when the change was made.
    struct Transition { Component* component; bool objectActive; bool activeAndEnabled; unsigned ordinal; };

    void throwPendingFault();
    void deliverMessages();
    void runCreationSteps();
    void runFirstFrames();
    void runPhysics();
    void runHookList(std::vector<Component*>& list, unsigned hook);
    void runSequences();
    void endOfFrame();

    void attach(SceneObject& object, std::unique_ptr<Component> c, const TypeDescriptor& type);
    void goLive(SceneObject& object, SceneObject* parent);
    void activityChanged(SceneObject& object);
    // Queues a transition when the component's state differs from what was last queued.
    void noteActivity(Component& c);
    void removeObject(SceneObject& object);
    void unloadScene();
    void resumeSequence(Running& r);
    void visitComponents(bool includeInactive, const std::function<bool(Component&)>& fn) const;
    static bool visitTree(SceneObject& o, bool includeInactive, const std::function<bool(Component&)>& fn);
    void mergePendingHooks();
    void destroyQueued();
    void purgeDestroyed();

    const TypeRegistry& types_;
    EngineConfig config_;
    Log log_;
    Clock clock_;
    Input input_;
    Random random_;
    std::unique_ptr<KeyValueStore> store_;
    MessageQueue messages_;
    std::vector<Message> delivering_;  // this frame's messages; kept for its capacity
    Profile profile_;
    HostBridge* host_ = nullptr;
    bool inFrame_ = false;
    std::optional<std::string> pendingFault_;  // the frame's first programming fault
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // owns every object
    std::vector<SceneObject*> roots_;
    std::vector<Component*> firstFrameList_, frameList_, afterFrameList_, physicsList_;
    std::vector<Component*> pendingHooks_;   // components attached during a traversal
    std::vector<Component*> startQueue_;     // enabled, waiting for their first frame
    std::vector<Transition> lifecycleQueue_;
    std::vector<Transition> lifecycleRunning_;  // the pass being delivered; kept for its capacity
    std::vector<SceneObject*> destroyQueue_;
    unsigned long long nextSeq_ = 1;
    bool destroyedSomething_ = false;

    std::vector<std::string> buildList_;
    int currentScene_ = -1;
    int requestedScene_ = -1;
    int loadingScene_ = -1;
    bool quitRequested_ = false;
    std::uint64_t layerChanges_ = 0;
    std::uint64_t activityChanges_ = 0;

    std::vector<Running> sequences_;
    std::vector<Delayed> delayed_;
    unsigned long long nextDelayedSeq_ = 1;
};

template <class T>
T& SceneObject::addComponent() {
    const TypeDescriptor* d = engine_.types().find(typeid(T));
    if (!d) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
    return static_cast<T&>(engine_.addComponent(*this, *d));
}

}  // namespace engine
