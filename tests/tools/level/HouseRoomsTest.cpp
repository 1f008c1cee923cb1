// The rooms a player must tell apart: no two alike, and above all no two that share a wall
// alike, when walls, floor and ceiling are taken together; and the ceiling alone tells every
// pair of neighbours apart, since a player lost in the dark looks up as well as around.
#include "tools/level/HouseRooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using tools::level::RoomPlan;
using tools::level::Surface;

// Two surfaces a player can tell apart: another picture, or a tint that differs plainly.
bool distinct(const Surface& a, const Surface& b) {
    if (std::string(a.texture) != b.texture) return true;
    const double tint =
        std::max({std::fabs(a.tint.x - b.tint.x), std::fabs(a.tint.y - b.tint.y), std::fabs(a.tint.z - b.tint.z)});
    return tint >= 0.2;
}

bool neighbours(const RoomPlan& a, const RoomPlan& b) { return std::abs(a.i - b.i) + std::abs(a.j - b.j) == 1; }

TEST(HouseRooms, EveryRoomLooksItsOwnAndNeighboursDifferOverhead) {
    const auto& rooms = tools::level::roomPlans();
    ASSERT_EQ(rooms.size(), 12u);
    std::set<std::string> names;
    for (const RoomPlan& r : rooms) names.insert(r.name);
    EXPECT_EQ(names.size(), rooms.size()) << "each room has a name of its own";

    std::set<std::string> ceilingPictures;
    for (const RoomPlan& r : rooms) ceilingPictures.insert(r.ceiling.texture);
    EXPECT_GE(ceilingPictures.size(), 5u) << "kinds of ceiling, not one for all";

    for (size_t x = 0; x < rooms.size(); ++x)
        for (size_t y = x + 1; y < rooms.size(); ++y) {
            const RoomPlan &a = rooms[x], &b = rooms[y];
            SCOPED_TRACE(std::string(a.name) + " / " + b.name);
            EXPECT_TRUE(distinct(a.walls, b.walls) || distinct(a.floor, b.floor) || distinct(a.ceiling, b.ceiling));
            if (neighbours(a, b)) {
                EXPECT_TRUE(distinct(a.ceiling, b.ceiling));
            }
        }
}

}  // namespace
