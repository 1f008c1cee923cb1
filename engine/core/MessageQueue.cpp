/*
 * Hands messages from posting threads to the thread that drains them, first in, first out and
 * within fixed limits. One mutex guards the queue, the refusal counts and bytes_, which must equal
 * the summed bytesOf of the waiting messages; post adds and takeUpTo subtracts the same measure.
 */
#include "engine/core/MessageQueue.h"

namespace engine {

bool MessageQueue::post(Message m) {
    const bool tooLong = m.object.size() > kMaxNameBytes || m.method.size() > kMaxNameBytes ||
                         m.arg.size() > kMaxArgBytes;
    const std::size_t bytes = bytesOf(m);
    std::lock_guard lock(mutex_);
    if (tooLong) {
        ++refused_.tooLong;
        return false;
    }
    if (queue_.size() >= kMaxWaiting || bytes_ + bytes > kMaxWaitingBytes) {
        ++refused_.full;
        return false;
    }
    bytes_ += bytes;
    queue_.push_back(std::move(m));
    return true;
}

void MessageQueue::takeUpTo(std::size_t max, std::vector<Message>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    while (out.size() < max && !queue_.empty()) {
        // Subtracted before the move, because a moved-from message no longer has its old sizes.
        bytes_ -= bytesOf(queue_.front());
        out.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
}

std::vector<Message> MessageQueue::takeAll() {
    std::vector<Message> out;
    // size() releases the mutex before takeUpTo locks it again, as it is not recursive; a message
    // posted in between stays queued.
    takeUpTo(size(), out);
    return out;
}

bool MessageQueue::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

std::size_t MessageQueue::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

MessageQueue::Refused MessageQueue::takeRefused() {
    std::lock_guard lock(mutex_);
    Refused r = refused_;
    refused_ = {};
    return r;
}

void MessageQueue::addRefused(const Refused& r) {
    std::lock_guard lock(mutex_);
    refused_.full += r.full;
    refused_.tooLong += r.tooLong;
}

}  // namespace engine
