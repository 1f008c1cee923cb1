#pragma once
// The engine log: information and error lines, delivered in order to every sink.
//
// Lines written before the first sink exists (the engine reads its store while it is being
// made, before any platform could attach one) are kept and handed to that first sink, so a
// problem found at start-up reaches the log on the desktop, in sim and on a phone alike.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Returns an id for removeSink. The first sink ever added first receives the lines
    // written before it (at most kEarlyLinesKept, then one line saying how many were dropped).
    int addSink(Sink sink);
    void removeSink(int id);

    static constexpr std::size_t kEarlyLinesKept = 100;

private:
    struct EarlyLine { LogLevel level; std::string text; };
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<EarlyLine> early_;
    std::size_t earlyDropped_ = 0;
    bool hadSink_ = false;
    int nextId_ = 1;
};

// Keeps every line; for tests.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    std::vector<std::string> texts() const;
    void clear() { lines_.clear(); }

private:
    Log& log_;
    int id_;
    std::vector<Line> lines_;
};

}  // namespace engine
