#pragma once
// The long run of the drawn game (`grimby play --soak SECONDS`): the autonomous player plays
// game after game while the process measures itself at game boundaries — just restarted, in
// the start-up scene — after the first game and after the last one: resident memory and its
// peak, the live heap, and the GL objects alive in the context. The run fails when the heap
// grew by more than 2 MB, when GL objects grew, or when any error line was logged.
//
// What only a defeat shows (its panel's pictures, the scare) is loaded at the first defeat and
// kept, as the victory's is at the first victory. So a run that has its first defeat after
// the first measurement measures again at the boundary after it, and compares with that: a
// one-time load is not growth. The figures after the first game are still printed.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

struct SoakFigures {
    double atSeconds = 0;
    int games = 0;
    long long rssBytes = 0, peakRssBytes = 0, heapBytes = 0;
    // Names the context knows, by kind (textures, buffers, vertex arrays, programs, shaders,
    // framebuffers, renderbuffers), probed up to kProbedNames.
    int gl[7] = {};
    int glTotal() const;
};

class PlaySoak {
public:
    static constexpr int kProbedNames = 20000;
    static constexpr long long kHeapGrowthAllowed = 2 * 1024 * 1024;

    explicit PlaySoak(double seconds) : seconds_(seconds) {}

    // At each return to the start-up scene; true when the run is over. Each boundary's
    // figures are printed to `progress` as they come, so a run's trend can be read.
    bool gameBoundary(double elapsedSeconds, int games, int defeats, std::ostream& progress);
    void errorLogged() { ++errors_; }
    // The closing lines; 0 when flat, 1 otherwise.
    int report(std::ostream& err, int wins, int defeats) const;

private:
    SoakFigures measure(double at, int games) const;
    double seconds_;
    bool haveFirst_ = false;
    bool firstHadDefeat_ = false;  // whether the game that `first_` follows had seen a defeat
    bool movedPastFirstDefeat_ = false;
    SoakFigures afterGame1_, first_, last_;
    long long errors_ = 0;
};

}  // namespace app
