#pragma once
// A list of method calls bound in scene data: button events, onInteract lists.
// In scene files: [{"target": PATH, "component": TYPE?, "method": NAME, "arg": VALUE?}].
// "SetActive" with a bool on an object without a component names the object's own switch.
#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class SceneObject;

struct BoundCall {
    Ref<SceneObject> target;
    std::string component;  // type name; empty: the first component with the method
    std::string method;
    Arg arg;
};

class CallbackList {
public:
    std::vector<BoundCall> calls;

    // Runs every call in order. A missing target ends the run (MissingReference).
    void invoke() const;
    bool empty() const { return calls.empty(); }
};

template <>
struct FieldCodec<CallbackList> {
    static void read(CallbackList& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const CallbackList& v);
    static bool parse(CallbackList&, std::string_view) { return false; }
};

}  // namespace engine
