/*
 * Turns collected nanosecond times into a text report in microseconds. Phase times exist only as
 * running sums, so they get a mean, while frame times are kept one by one and sorted in a copy for
 * the percentiles. With no frames recorded, the figures print as 0.
 */
#include "engine/core/Profile.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* phaseName(Phase p) {
    switch (p) {
        case Phase::Messages: return "messages";
        case Phase::Creation: return "creation";
        case Phase::FirstFrame: return "first_frame";
        case Phase::Physics: return "physics";
        case Phase::Frame: return "frame";
        case Phase::Sequences: return "sequences";
        case Phase::AfterFrame: return "after_frame";
        case Phase::EndOfFrame: return "end_of_frame";
        case Phase::Count: break;
    }
    return "?";
}

std::string Profile::report() const {
    std::string out;
    size_t n = frames_.size();
    char line[256];
    for (size_t i = 0; i < size_t(Phase::Count); ++i) {
        // Divided by the number of frames, not of add calls, so a phase timed several times in a
        // frame shows its whole cost per frame.
        double mean = n ? double(phaseNs_[i]) / double(n) / 1000.0 : 0;
        std::snprintf(line, sizeof line, "PHASE %s mean_us=%.2f\n", phaseName(Phase(i)), mean);
        out += line;
    }
    std::vector<std::int64_t> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double q) {
        if (sorted.empty()) return 0.0;
        // Nearest rank: for 100 frames p99 gives 0.99 * 99 + 0.5 = 98.51, so index 98.
        size_t idx = std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5));
        return double(sorted[idx]) / 1000.0;
    };
    double sum = 0;
    for (auto v : sorted) sum += double(v);
    std::snprintf(line, sizeof line, "PROFILE frames=%zu mean_us=%.2f p50_us=%.2f p99_us=%.2f max_us=%.2f\n", n,
                  n ? sum / double(n) / 1000.0 : 0.0, pct(0.5), pct(0.99), sorted.empty() ? 0.0 : double(sorted.back()) / 1000.0);
    out += line;
    return out;
}

}  // namespace engine
