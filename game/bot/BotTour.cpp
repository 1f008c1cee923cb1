#include "game/bot/BotTour.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

namespace {
float at(const std::vector<std::vector<float>>& d, int a, int b) {
    if (a < 0 || b < 0 || size_t(a) >= d.size() || size_t(b) >= d[size_t(a)].size()) return kUnreachable;
    float v = d[size_t(a)][size_t(b)];
    return std::isfinite(v) && v >= 0 ? v : kUnreachable;
}
}  // namespace

float tourLength(const std::vector<std::vector<float>>& dist, const std::vector<int>& order) {
    const int end = int(dist.size()) - 1;
    float total = 0;
    int from = 0;
    for (int k : order) {
        total += at(dist, from, k);
        from = k;
    }
    total += at(dist, from, end);
    return total;
}

std::vector<int> orderTour(const std::vector<std::vector<float>>& dist) {
    const int n = int(dist.size()) - 2;
    if (n <= 0) return {};
    const int end = n + 1;

    // A key is reachable when some way leads to it from the start or from another key.
    std::vector<int> reachable, stranded;
    for (int k = 1; k <= n; ++k) {
        bool any = std::isfinite(at(dist, 0, k));
        for (int j = 1; j <= n && !any; ++j) any = j != k && std::isfinite(at(dist, j, k));
        (any ? reachable : stranded).push_back(k);
    }

    std::vector<int> best;
    if (int(reachable.size()) <= kExactLimit) {
        // Legs that cannot be walked count as very long rather than infinite, so that a tour
        // with one bad leg still beats one with two.
        constexpr float kPenalty = 1e6f;
        auto leg = [&](int a, int b) {
            float v = at(dist, a, b);
            return std::isfinite(v) ? v : kPenalty;
        };
        std::vector<int> perm = reachable;  // sorted: next_permutation visits index order first
        float bestLen = kUnreachable;
        do {
            float len = 0;
            int from = 0;
            for (int k : perm) {
                len += leg(from, k);
                from = k;
                if (len >= bestLen) break;
            }
            if (len < bestLen) len += leg(from, end);
            if (len < bestLen) {
                bestLen = len;
                best = perm;
            }
        } while (std::next_permutation(perm.begin(), perm.end()));
    } else {
        std::vector<bool> taken(size_t(n + 2), false);
        int from = 0;
        for (size_t step = 0; step < reachable.size(); ++step) {
            int pick = -1;
            float pickLen = kUnreachable;
            for (int k : reachable)
                if (!taken[size_t(k)] && (pick < 0 || at(dist, from, k) < pickLen)) {
                    pick = k;
                    pickLen = at(dist, from, k);
                }
            taken[size_t(pick)] = true;
            best.push_back(pick);
            from = pick;
        }
    }
    best.insert(best.end(), stranded.begin(), stranded.end());
    return best;
}

}  // namespace game::bot
