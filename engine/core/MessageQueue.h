#pragma once
// Messages to named scene objects, posted from any thread and delivered on the main thread
// between frames, in arrival order.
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
    void post(Message m);
    // Everything posted so far, oldest first; the queue is left empty.
    std::vector<Message> takeAll();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<Message> queue_;
};

}  // namespace engine
