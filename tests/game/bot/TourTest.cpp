// The order of the keys: the shortest walk from the start through every key to the door.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/BotTour.h"

namespace {

using game::bot::kUnreachable;
using Matrix = std::vector<std::vector<float>>;

// Distances between points on a line (node 0 start, last node the end).
Matrix onALine(const std::vector<float>& x) {
    Matrix d(x.size(), std::vector<float>(x.size(), 0));
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t j = 0; j < x.size(); ++j) d[i][j] = std::abs(x[i] - x[j]);
    return d;
}

TEST(BotTour, FindsTheShortestOrder) {
    struct Case {
        const char* what;
        std::vector<float> x;  // start, keys..., end
        std::vector<int> order;
    } cases[] = {
        {"keys along the way to the door", {0, 3, 1, 2, 10}, {2, 3, 1}},
        // Nearest first would go to 1 first and then walk back past the start.
        {"the nearest key is the wrong way", {0, -1, 4, 6, 8, 10}, {1, 2, 3, 4}},
        {"the door beside the start: out and back", {0, 5, -5, 1}, {2, 1}},
        {"one key", {0, 7, 3}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix d = onALine(c.x);
        EXPECT_EQ(game::bot::orderTour(d), c.order);
    }
}

TEST(BotTour, EqualToursKeepIndexOrderAndNoKeysMeanNoOrder) {
    // Two keys at the same place: the first listed is taken first.
    EXPECT_EQ(game::bot::orderTour(onALine({0, 5, 5, 9})), (std::vector<int>{1, 2}));
    EXPECT_TRUE(game::bot::orderTour(onALine({0, 9})).empty());
    EXPECT_TRUE(game::bot::orderTour(Matrix{}).empty());
}

TEST(BotTour, KeysWithoutAWayComeLastAndBadLegsAreAvoided) {
    Matrix d = onALine({0, 2, 4, 6, 10});
    // Key 1 cannot be reached from anywhere (walled off): it goes last.
    for (size_t i = 0; i < d.size(); ++i) d[i][1] = kUnreachable;
    EXPECT_EQ(game::bot::orderTour(d), (std::vector<int>{2, 3, 1}));

    // The direct leg 2 -> 3 is missing (a one-way drop, say); the order goes round it.
    Matrix e = onALine({0, 2, 4, 6, 10});
    e[2][3] = kUnreachable;
    e[3][2] = NAN;  // a broken entry counts as no way too
    std::vector<int> order = game::bot::orderTour(e);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_TRUE(std::isfinite(game::bot::tourLength(e, order)));
}

TEST(BotTour, ManyKeysAreTakenNearestFirst) {
    std::vector<float> x{0};
    for (int i = 0; i < game::bot::kExactLimit + 2; ++i) x.push_back(float((i * 7) % 11) + 1);
    x.push_back(20);
    std::vector<int> order = game::bot::orderTour(onALine(x));
    ASSERT_EQ(order.size(), size_t(game::bot::kExactLimit + 2));
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LE(x[size_t(order[i - 1])], x[size_t(order[i])]);
}

}  // namespace
