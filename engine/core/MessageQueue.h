#pragma once
// Messages to named scene objects, posted from any thread and delivered on the main thread
// between frames, in arrival order.
//
// Everything in a message comes from outside the game (the Java host), so the queue is
// bounded: a message whose names or argument are longer than any real one, or that arrives
// while the queue is full, is refused at once and counted; the engine logs the count on the
// main thread. The engine takes a bounded number each frame and the rest wait, in order.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct Message {
    std::string object;  // name of the receiving scene object
    std::string method;  // a bindable method of one of its behaviours
    std::string arg;
};

class MessageQueue {
public:
    static constexpr std::size_t kMaxWaiting = 16384;          // messages
    static constexpr std::size_t kMaxWaitingBytes = 8u << 20;  // of names and arguments
    static constexpr std::size_t kMaxNameBytes = 256;          // object and method names
    static constexpr std::size_t kMaxArgBytes = 64u << 10;     // a native ad description is ~200

    // False when the message was refused (see above).
    bool post(Message m);
    // Moves the oldest messages, at most `max`, into `out` (cleared first): a vector kept by
    // the caller, so a steady frame reuses its capacity and allocates nothing.
    void takeUpTo(std::size_t max, std::vector<Message>& out);
    // Everything waiting, oldest first; for tools and tests, not for the frame.
    std::vector<Message> takeAll();
    bool empty() const;
    std::size_t size() const;

    struct Refused {
        std::size_t full = 0;      // arrived while the queue was full
        std::size_t tooLong = 0;   // a name or the argument over its cap
        bool any() const { return full || tooLong; }
    };
    // The refusals since the last call.
    Refused takeRefused();
    // Counts refusals made elsewhere (by a queue that held messages before this one existed).
    void addRefused(const Refused& r);

private:
    static std::size_t bytesOf(const Message& m) { return m.object.size() + m.method.size() + m.arg.size(); }

    mutable std::mutex mutex_;
    std::deque<Message> queue_;
    std::size_t bytes_ = 0;
    Refused refused_;
};

}  // namespace engine
