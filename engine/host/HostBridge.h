#pragma once
// The game's only way to the Java host SDK: static calls on a Java class by name, with int
// and String arguments in order, and int calls on the current activity. A call that fails
// throws HostCallFailed, which ends the calling step (the engine logs it). The host answers
// through the engine's message queue, addressed to a scene object by name.
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostValue = std::variant<int, std::string>;

struct HostCallFailed : std::runtime_error {
    explicit HostCallFailed(const std::string& what) : std::runtime_error(what) {}
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual void callStatic(const std::string& className, const std::string& method,
                            const std::vector<HostValue>& args) = 0;
    virtual int callActivityInt(const std::string& method) = 0;
};

// "method arg|arg": the form in which runs print host calls.
inline std::string hostCallText(const std::string& method, const std::vector<HostValue>& args) {
    std::string s = method;
    for (size_t i = 0; i < args.size(); ++i) {
        s += i ? "|" : " ";
        if (auto* n = std::get_if<int>(&args[i])) s += std::to_string(*n);
        else s += std::get<std::string>(args[i]);
    }
    return s;
}

}  // namespace engine
