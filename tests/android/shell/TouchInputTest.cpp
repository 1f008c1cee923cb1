// A platform touch event as pointer events: which pointer each action names, and what a bad
// event gives.
#include <gtest/gtest.h>

#include "TouchInput.h"

namespace {

using shell::PointerEvent;
using Kind = PointerEvent::Kind;

TEST(TouchInput, EachActionNamesItsPointers) {
    // Ids differ from positions in the arrays: index 1 carries id 3, so a result that reports the
    // index instead of the id fails.
    const int ids[] = {7, 3};
    const float xs[] = {10, 900}, ys[] = {20, 400};
    struct Case {
        int action, index;
        std::vector<PointerEvent> expected;
    };
    // Down and up give just the pointer at the index. A move gives both pointers in array order,
    // though its index is 0. A cancel gives one event with id and position zero, whatever the
    // arrays hold.
    const std::vector<Case> cases = {
        {shell::kActionDown, 0, {{Kind::Down, 7, 10, 20}}},
        {shell::kActionPointerDown, 1, {{Kind::Down, 3, 900, 400}}},
        {shell::kActionMove, 0, {{Kind::Move, 7, 10, 20}, {Kind::Move, 3, 900, 400}}},
        {shell::kActionPointerUp, 1, {{Kind::Up, 3, 900, 400}}},
        {shell::kActionUp, 0, {{Kind::Up, 7, 10, 20}}},
        {shell::kActionCancel, 0, {{Kind::Cancel, 0, 0, 0}}},
        {shell::kActionOutside, 0, {}},
        {9 /* hover move */, 0, {}},
        {shell::kActionPointerDown, 2, {}},  // an index past the pointers carried
        {shell::kActionUp, -1, {}},
    };
    for (const Case& c : cases) {
        const auto got = shell::pointerEvents(c.action, c.index, 2, ids, xs, ys);
        // Stops the test on a size mismatch, because the loop below indexes the expected list by
        // the size of the result and would run past its end.
        ASSERT_EQ(got.size(), c.expected.size()) << "action " << c.action << " index " << c.index;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.expected[i].kind) << "action " << c.action;
            EXPECT_EQ(got[i].id, c.expected[i].id) << "action " << c.action;
            EXPECT_EQ(got[i].x, c.expected[i].x) << "action " << c.action;
            EXPECT_EQ(got[i].y, c.expected[i].y) << "action " << c.action;
        }
    }
}

}  // namespace
