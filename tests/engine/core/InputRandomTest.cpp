/*
 * Checks how Input turns button and axis settings into per-frame answers, and how Random draws
 * numbers. The input tests change a setting, call beginFrame() with a time step and only then ask.
 * Equal seeds must give equal sequences, so two generators are kept drawing in step.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Input.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(InputTest, ButtonEdgesAndTaps) {
    Input in;
    in.setButton("EKey", true);
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.wentDown("EKey"));
    EXPECT_TRUE(in.held("EKey"));
    in.beginFrame(0.02f);
    EXPECT_FALSE(in.wentDown("EKey"));
    EXPECT_TRUE(in.held("EKey"));
    in.setButton("EKey", false);
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.wentUp("EKey"));
    EXPECT_FALSE(in.held("EKey"));

    // A tap needs no release call: it reads as down in one frame, up in the next, and as nothing
    // after that.
    in.tapButton("Jump");
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.wentDown("Jump"));
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.wentUp("Jump"));
    in.beginFrame(0.02f);
    EXPECT_FALSE(in.held("Jump") || in.wentDown("Jump") || in.wentUp("Jump"));
    EXPECT_FALSE(in.held("Unknown"));
}

TEST(InputTest, AxesRawAndSmoothed) {
    Input in;
    in.setAxis("Horizontal", 1);
    in.beginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 1);
    EXPECT_NEAR(in.axis("Horizontal"), 0.3f, 1e-6) << "smoothed: 3 units per second";
    // Five more steps of 0.3 would reach 1.8; the value stops at the raw 1.
    for (int i = 0; i < 5; ++i) in.beginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1);
    in.setAxis("Horizontal", -1);
    in.beginFrame(0.1f);
    // Moving on from 1 would give 0.7. The reversal starts from zero instead, so one step gives
    // -0.3.
    EXPECT_NEAR(in.axis("Horizontal"), -0.3f, 1e-6) << "a reversal snaps through zero";
}

TEST(RandomTest, RangesAndRepeatability) {
    Random a(42), b(42), c(43);
    std::set<int> ints;
    bool differs = false;
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        int x = a.range(-1, 1);
        EXPECT_EQ(x, b.range(-1, 1));
        ints.insert(x);
        float f = a.range(2.0f, 3.0f);
        // The result is dropped; the draw keeps b level with a for the next comparison.
        b.range(2.0f, 3.0f);
        lo = std::min(lo, f - 2), hi = std::max(hi, f - 2);
        // The product with zero changes nothing in the comparison but still makes b draw as often
        // as a.
        differs |= c.range(0, 1000) != a.range(0, 1000) + 0 * b.range(0, 1000);
    }
    EXPECT_EQ(ints, (std::set<int>{-1, 0})) << "whole numbers exclude the upper end";
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_TRUE(differs);
    // With equal ends the range is empty for whole numbers, and the shared end is returned.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_FLOAT_EQ(a.range(4.0f, 4.0f), 4.0f);
}

}  // namespace
