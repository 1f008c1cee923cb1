/*
 * Measures the process at game boundaries and judges at the end whether it grew. gameBoundary()
 * takes the figures, keeps the baseline in first_ and the newest in last_, and says when the time
 * is up; report() then compares the two. The measuring reads Linux's /proc, glibc's allocator
 * figures and the GL context, so that context must be current on the calling thread.
 */
#include "app/PlaySoak.h"

#include <GL/glcorearb.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "engine/platform/Window.h"

namespace app {

namespace {

// Same order as kGlProbes and SoakFigures::gl: index k means one kind in all three.
constexpr const char* kGlKinds[7] = {"textures", "buffers", "vertex arrays", "programs", "shaders", "framebuffers",
                                     "renderbuffers"};
constexpr const char* kGlProbes[7] = {"glIsTexture", "glIsBuffer", "glIsVertexArray", "glIsProgram", "glIsShader",
                                      "glIsFramebuffer", "glIsRenderbuffer"};

std::string mb(long long bytes) {
    char s[32];
    std::snprintf(s, sizeof s, "%.3f MB", double(bytes) / (1024.0 * 1024.0));
    return s;
}

std::string line(const SoakFigures& f) {
    std::string s = "rss " + mb(f.rssBytes) + ", peak rss " + mb(f.peakRssBytes) + ", heap " + mb(f.heapBytes) + ", GL";
    for (int k = 0; k < 7; ++k) s += std::string(k ? ", " : " ") + kGlKinds[k] + " " + std::to_string(f.gl[k]);
    return s;
}

}  // namespace

int SoakFigures::glTotal() const {
    int n = 0;
    for (int v : gl) n += v;
    return n;
}

SoakFigures PlaySoak::measure(double at, int games) const {
    SoakFigures f;
    f.atSeconds = at;
    f.games = games;
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    // statm counts pages: 1000 resident pages of 4096 bytes are 4,096,000 bytes. If the file can't
    // be read, resident stays 0.
    f.rssBytes = resident * ::sysconf(_SC_PAGESIZE);
    struct rusage ru {};
    ::getrusage(RUSAGE_SELF, &ru);
    // The kernel updates its high-water mark lazily: it can lag behind the resident set now.
    f.peakRssBytes = std::max(static_cast<long long>(ru.ru_maxrss) * 1024, f.rssBytes);
    const struct mallinfo2 mi = ::mallinfo2();
    // Blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so the live
    // heap is the sum.
    f.heapBytes = static_cast<long long>(mi.uordblks + mi.hblkhd);
    // The renderer keeps no tally of its own: the context is asked about each name instead.
    for (int k = 0; k < 7; ++k) {
        auto isName = reinterpret_cast<GLboolean (*)(GLuint)>(engine::platform::Window::procAddress(kGlProbes[k]));
        if (!isName) continue;
        // Asks about 1 to 20000 one by one, since names in use may have gaps; a higher name goes
        // uncounted.
        for (GLuint name = 1; name <= GLuint(kProbedNames); ++name) f.gl[k] += isName(name) ? 1 : 0;
    }
    return f;
}

bool PlaySoak::gameBoundary(double elapsed, int games, int defeats, std::ostream& progress) {
    if (games < 1) return false;  // the first game warms caches up
    const SoakFigures now = measure(elapsed, games);
    progress << "SOAK after game " << games << " at " << elapsed << " s: " << line(now) << std::endl;
    // However late, the run goes on to a later boundary to compare with.
    if (!haveFirst_) {
        afterGame1_ = first_ = now;
        haveFirst_ = true;
        firstHadDefeat_ = defeats > 0;
        return false;
    }
    // A baseline without a defeat is replaced once: if the first defeat comes in game 3, boundary
    // 3 becomes first_ and the run can end at boundary 4 at the earliest, even when the time is
    // already up.
    if (!firstHadDefeat_ && defeats > 0) {
        progress << "SOAK: the first defeat came in game " << games << "; compared from here on" << std::endl;
        first_ = now;
        firstHadDefeat_ = movedPastFirstDefeat_ = true;
        return false;
    }
    last_ = now;
    return elapsed >= seconds_;
}

int PlaySoak::report(std::ostream& err, int wins, int defeats) const {
    // last_.games starts at 0 and stays behind when first_ moves forward, so this also catches a
    // run that stopped right after its baseline was taken.
    if (!haveFirst_ || last_.games <= first_.games) {
        err << "SOAK FAIL: fewer than two game boundaries were reached (" << wins << " wins, " << defeats
            << " defeats)\n";
        return 1;
    }
    if (movedPastFirstDefeat_)
        err << "SOAK after game 1 at " << afterGame1_.atSeconds << " s: " << line(afterGame1_) << " (before the first defeat; heap "
            << mb(last_.heapBytes - afterGame1_.heapBytes) << " from there to the last)\n";
    err << "SOAK first: after game " << first_.games << " at " << first_.atSeconds << " s: " << line(first_) << "\n";
    err << "SOAK last: after game " << last_.games << " at " << last_.atSeconds << " s: " << line(last_) << "\n";
    const long long heapGrowth = last_.heapBytes - first_.heapBytes;
    const int glGrowth = last_.glTotal() - first_.glTotal();
    err << "SOAK: " << wins << " wins, " << defeats << " defeats, " << errors_ << " error lines; heap growth "
        << mb(heapGrowth) << ", rss growth " << mb(last_.rssBytes - first_.rssBytes) << ", GL objects "
        << (glGrowth >= 0 ? "+" : "") << glGrowth << "\n";
    // Exactly 2 MB (2,097,152 bytes) of heap growth still passes, while one more GL object or one
    // error line fails; resident memory is printed but not judged.
    if (heapGrowth > kHeapGrowthAllowed || glGrowth > 0 || errors_ > 0) {
        err << "SOAK FAIL: not flat\n";
        return 1;
    }
    return 0;
}

}  // namespace app
