/*
 * Stores host calls in order, so that a test can read them back as text, count them by method or
 * make chosen ones throw.
 */
#pragma once
// A host for tests: records every call, answers activity calls with configured values and
// can be told to fail a method.
#include <map>
#include <set>

#include "engine/host/HostBridge.h"

namespace engine {

class RecordingHost : public HostBridge {
public:
    struct Call {
        // Callers of callActivityInt give no class, so this is what tells the two kinds of call
        // apart.
        std::string className;  // empty for activity calls
        std::string method;
        std::vector<HostValue> args;
        std::string text() const { return hostCallText(method, args); }
    };

    void callStatic(const std::string& className, const std::string& method,
                    const std::vector<HostValue>& args) override {
        // Recorded before the failure check, so a call that throws still shows up in calls, texts
        // and count.
        calls_.push_back({className, method, args});
        if (failing_.count(method)) throw HostCallFailed("host call " + method + " failed");
    }
    int callActivityInt(const std::string& method) override {
        calls_.push_back({"", method, {}});
        if (failing_.count(method)) throw HostCallFailed("host call " + method + " failed");
        auto it = answers_.find(method);
        // A method without a configured answer gives 0.
        return it == answers_.end() ? 0 : it->second;
    }

    void answer(const std::string& method, int value) { answers_[method] = value; }
    // Holds for static and activity calls alike, until it is switched off with on = false.
    void fail(const std::string& method, bool on = true) {
        if (on) failing_.insert(method);
        else failing_.erase(method);
    }
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& c : calls_) out.push_back(c.text());
        return out;
    }
    // Compares the method name only, so calls to different classes add up.
    int count(const std::string& method) const {
        int n = 0;
        for (auto& c : calls_) n += c.method == method;
        return n;
    }
    // Forgets the calls but keeps the configured answers and failures.
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::map<std::string, int> answers_;
    std::set<std::string> failing_;
};

}  // namespace engine
