/*
 * Provides a component that records its hooks and calls, another that runs early, a fixture that
 * registers both, and a filter over what was recorded. Tests give each probe a tag, drive the
 * engine, and compare entries such as "a.create" or "a.Say:hi". The journal is one list for the
 * whole process, so building a Fixture empties it to keep the entries of an earlier test out.
 */
#pragma once
// Test behaviours that write every hook they receive into a shared journal.
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"

namespace probe {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Probe : engine::Component {
    std::string tag;
    int value = 0;
    float speed = 1.5f;
    bool failInFrame = false;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> peer;

    // The order of the fields is part of what the reflection test checks, so a new field here has
    // to be added to its list too.
    static void describe(engine::TypeInfo<Probe>& t) {
        t.field("tag", &Probe::tag)
         .field("value", &Probe::value)
         .field("speed", &Probe::speed)
         .field("failInFrame", &Probe::failInFrame)
         .field("other", &Probe::other)
         .field("peer", &Probe::peer)
         .method("Ping", &Probe::Ping)
         .method("Add", &Probe::Add)
         .method("Say", &Probe::Say)
         .method("Toggle", &Probe::Toggle);
    }
    void note(const char* hook) { journal().push_back(tag + "." + hook); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        note("frame");
        // The name is thrown away; following the reference is the point, since that throws
        // MissingReference once the target is gone.
        if (failInFrame) (void)other->name();  // uses a reference that may be missing
    }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("Ping"); }
    // Unlike the other methods this leaves no journal entry; tests look at value instead.
    void Add(int n) { value += n; }
    void Say(const std::string& s) { journal().push_back(tag + ".Say:" + s); }
    void Toggle(bool b) { journal().push_back(tag + ".Toggle:" + (b ? "1" : "0")); }
};

// Runs before every other type.
struct Early : engine::Component {
    static constexpr int kExecutionOrder = -100;
    static void describe(engine::TypeInfo<Early>&) {}
    void onFrame() override { journal().push_back("early.frame"); }
};

struct Fixture {
    engine::TypeRegistry types;
    Fixture() {
        engine::registerCoreTypes(types);
        types.add<Probe>("Probe");
        types.add<Early>("Early");
        journal().clear();
    }
};

// Keeps the entries that end in suffix, in their order: ".frame" keeps "a.frame" and drops
// "a.first". An empty suffix keeps all of them.
inline std::vector<std::string> only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& j : journal())
        if (j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(j);
    return out;
}

}  // namespace probe
