#include "engine/core/MessageQueue.h"

namespace engine {

void MessageQueue::post(Message m) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(m));
}

std::vector<Message> MessageQueue::takeAll() {
    std::deque<Message> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(queue_);
    }
    return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

bool MessageQueue::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

}  // namespace engine
