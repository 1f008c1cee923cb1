#pragma once
// The order in which the autonomous player fetches the keys: the shortest walk from where it
// stands through every key and on to the door, by walking distances over the navigation mesh.
#include <limits>
#include <vector>

namespace game::bot {

constexpr float kUnreachable = std::numeric_limits<float>::infinity();

// dist[a][b]: metres walked from node a to node b (kUnreachable when there is no way).
// Node 0 is the start, nodes 1..n the keys, node n+1 the end (the door). Returns the keys
// (1..n) in visiting order. Keys that cannot be reached from anywhere come last, in index order;
// among equal tours the one first in index order wins, so the answer never depends on chance.
// Up to kExactLimit keys every order is tried; beyond that the nearest key is taken each time.
constexpr int kExactLimit = 8;
std::vector<int> orderTour(const std::vector<std::vector<float>>& dist);

// The length of a visiting order from start to end; kUnreachable when a leg has no way.
float tourLength(const std::vector<std::vector<float>>& dist, const std::vector<int>& order);

}  // namespace game::bot
