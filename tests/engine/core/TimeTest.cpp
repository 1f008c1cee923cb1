/*
 * Checks how game time and real time drive physics steps, coroutine waits and delayed calls. The
 * engine runs frames of a chosen length, and Timed components append a word and the frame number
 * to a list they share with the fixture. The tests compare that list with frames worked out by
 * hand, so the frames run before a wait starts count too.
 */
#include <gtest/gtest.h>

#include "Probe.h"

using namespace engine;

namespace {

struct Timed : Component {
    std::vector<std::string>* out = nullptr;
    static void describe(TypeInfo<Timed>& t) { t.method("Later", &Timed::Later); }
    void Later() { out->push_back("later@" + std::to_string(engine().clock().frameCount())); }
    // The coroutine keeps its own copy of s but only a pointer to this, so it must not resume once
    // the component is gone.
    Sequence gameWait(double s) {
        co_await waitSeconds(s);
        out->push_back("game@" + std::to_string(engine().clock().frameCount()));
    }
    Sequence realWait(double s) {
        co_await waitRealSeconds(s);
        out->push_back("real@" + std::to_string(engine().clock().frameCount()));
    }
    Sequence frames() {
        out->push_back("start");
        co_await waitFrame();
        out->push_back("one@" + std::to_string(engine().clock().frameCount()));
        co_await waitFrame();
        out->push_back("two@" + std::to_string(engine().clock().frameCount()));
    }
    // The throw comes after a wait, so it leaves the coroutine while a frame resumes it and not
    // inside startSequence.
    Sequence failing() {
        co_await waitFrame();
        throw std::runtime_error("boom");
    }
};

struct Time : ::testing::Test, probe::Fixture {
    Time() { types.add<Timed>("Timed"); }
    Engine e{types};
    std::vector<std::string> out;
    Timed& timed(const std::string& name = "T") {
        auto& t = e.createObject(name).addComponent<Timed>();
        t.out = &out;
        return t;
    }
};

TEST_F(Time, PhysicsStepsFollowTheGameClock) {
    int steps = 0;
    struct Counter : System {
        int* n;
        explicit Counter(int* n) : n(n) {}
        void physicsStep(float) override { ++*n; }
    };
    e.addSystem<Counter>(&steps);
    for (int i = 0; i < 60; ++i) e.runFrame(1.0 / 60);
    EXPECT_EQ(steps, 50) << "one second of 50 Hz steps";
    e.clock().setTimeScale(0);
    for (int i = 0; i < 60; ++i) e.runFrame(1.0 / 60);
    EXPECT_EQ(steps, 50) << "a zero time scale stops physics";
    EXPECT_NEAR(e.clock().realTime(), 2.0, 1e-9);
    EXPECT_NEAR(e.clock().time(), 1.0, 1e-9);
    e.clock().setTimeScale(1);
    e.runFrame(10.0);  // a long stall is capped
    EXPECT_EQ(steps, 50 + Clock::kMaxStepsPerFrame);
    // The first step belongs to time 0, so physicsTime is one 0.02 s step behind the step count.
    EXPECT_NEAR(e.clock().physicsTime(), (50 + Clock::kMaxStepsPerFrame - 1) * 0.02, 1e-9);
}

TEST_F(Time, FloatFrameTimesTakeEveryStep) {
    int steps = 0;
    struct Counter : System {
        int* n;
        explicit Counter(int* n) : n(n) {}
        void physicsStep(float) override { ++*n; }
    };
    e.addSystem<Counter>(&steps);
    // Each frame is about 4.5e-10 s short of a step, 2.2e-7 s over the run, and that must not cost
    // a step.
    for (int i = 0; i < 500; ++i) e.runFrame(0.02f);  // 0.0199999995 s each
    EXPECT_EQ(steps, 500);
}

TEST_F(Time, GameWaitsStopAtTimeScaleZeroAndRealWaitsDoNot) {
    auto& t = timed();
    e.runFrame(0.1);
    e.startSequence(t, t.gameWait(0.5));
    e.startSequence(t, t.realWait(0.5));
    e.invoke(t, "Later", 0.5);
    // The waits start in frame 1. Real time reaches 0.5 s five frames later, in frame 6, while
    // game time stands still through frame 11 and then needs frames 12 to 16.
    e.clock().setTimeScale(0);
    for (int i = 0; i < 10; ++i) e.runFrame(0.1);
    EXPECT_EQ(out, (std::vector<std::string>{"real@6"}));
    e.clock().setTimeScale(1);
    for (int i = 0; i < 10; ++i) e.runFrame(0.1);
    EXPECT_EQ(out, (std::vector<std::string>{"real@6", "game@16", "later@16"}));
}

TEST_F(Time, FrameWaitsAndFailuresInsideSequences) {
    auto& t = timed();
    e.runFrame(0.02);
    e.startSequence(t, t.frames());
    EXPECT_EQ(out, (std::vector<std::string>{"start"})) << "a sequence runs at once up to its first wait";
    LogCapture log(e.log());
    // Frame 2 resumes this one to its throw, which is logged once and must not stop frames() from
    // reaching two@3.
    e.startSequence(t, t.failing());
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_EQ(out, (std::vector<std::string>{"start", "one@2", "two@3"}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("boom"), std::string::npos);
}

TEST_F(Time, SequencesAndDelayedCallsEndWithTheirOwner) {
    auto& a = timed("A");
    auto& b = timed("B");
    e.runFrame(0.02);
    e.startSequence(a, a.gameWait(0.1));
    e.invoke(a, "Later", 0.1);
    e.startSequence(b, b.gameWait(0.1));
    // A goes before another frame runs. B's 0.1 s is five frames of 0.02 s after frame 1, hence
    // frame 6.
    e.destroy(a.object());
    for (int i = 0; i < 10; ++i) e.runFrame(0.02);
    EXPECT_EQ(out, (std::vector<std::string>{"game@6"})) << "only B's sequence ran";
}

TEST_F(Time, DelayedCallOfAnUnknownMethodIsAnError) {
    auto& t = timed();
    LogCapture log(e.log());
    // The name is looked up during the call itself: the error is logged with no frame run.
    e.invoke(t, "Nope", 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
}

}  // namespace
