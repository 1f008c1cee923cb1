/*
 * Sends each log line to the sinks in the order they were added, or to a bounded backlog while no
 * sink has ever been added. The first addSink sets hadSink_ for good and replays that backlog, so
 * a line written after the last sink is removed goes nowhere. LogCapture is itself a sink,
 * registered from its construction to its destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Log::write(LogLevel level, std::string_view text) {
    if (!hadSink_) {
        if (early_.size() < kEarlyLinesKept) early_.push_back({level, std::string(text)});
        else ++earlyDropped_;
        return;
    }
    for (auto& [id, sink] : sinks_) sink(level, text);
}

int Log::addSink(Sink sink) {
    if (!hadSink_) {
        // Set before the replay, so a sink that logs while it is being replayed cannot append to
        // early_ and invalidate this loop.
        hadSink_ = true;
        for (const EarlyLine& l : early_) sink(l.level, l.text);
        if (earlyDropped_)
            sink(LogLevel::Error, std::to_string(earlyDropped_) + " more lines written before the log had a reader were dropped");
        early_.clear();
        early_.shrink_to_fit();
    }
    sinks_.emplace_back(nextId_, std::move(sink));
    return nextId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](auto& s) { return s.first == id; });
}

LogCapture::LogCapture(Log& log) : log_(log) {
    id_ = log_.addSink([this](LogLevel l, std::string_view t) { lines_.push_back({l, std::string(t)}); });
}
LogCapture::~LogCapture() { log_.removeSink(id_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

}  // namespace engine
