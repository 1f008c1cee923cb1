#pragma once
// Per-phase time of the engine's frames.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Phase { Creation, Messages, FirstFrame, Physics, Frame, Sequences, AfterFrame, EndOfFrame, Count };
const char* phaseName(Phase p);

class Profile {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void add(Phase p, std::int64_t ns) { phaseNs_[size_t(p)] += ns; }
    void addFrame(std::int64_t ns) { frames_.push_back(ns); }
    // One line per phase and the closing PROFILE line.
    std::string report() const;
    const std::vector<std::int64_t>& frames() const { return frames_; }

private:
    bool enabled_ = false;
    std::array<std::int64_t, size_t(Phase::Count)> phaseNs_{};
    std::vector<std::int64_t> frames_;
};

}  // namespace engine
