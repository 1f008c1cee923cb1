#pragma once
// Timed sequences: coroutines owned by a component, resumed by the engine after each frame's
// behaviours have run.
//
//   Sequence FlashLightScript::FailSafe() {
//       co_await waitSeconds(0.25f);   // game clock: slowed and stopped with the time scale
//       failSafe = false;
//   }
//   engine().startSequence(*this, FailSafe());
//
// A sequence ends, unfinished, when its owner is destroyed (its scene unloaded).
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Engine;

enum class WaitKind { None, GameSeconds, RealSeconds, Frames };

class Sequence {
public:
    struct promise_type {
        Engine* engine = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0;  // clock value (or frame count) at which to resume
        long long suspendedFrame = -1;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double gameSeconds) { return {WaitKind::GameSeconds, gameSeconds}; }
inline WaitAwaiter waitRealSeconds(double realSeconds) { return {WaitKind::RealSeconds, realSeconds}; }
inline WaitAwaiter waitFrame() { return {WaitKind::Frames, 1}; }

}  // namespace engine
