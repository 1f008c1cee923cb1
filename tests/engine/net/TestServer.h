#pragma once
// A tiny HTTP/1.0 server for download tests: loopback only, an ephemeral port, a fixed table of
// answers, a bounded number of connections, and nothing left running after the destructor.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct Answer {
    Answer(int status = 200, std::string body = {}, std::vector<std::string> headers = {})
        : status(status), body(std::move(body)), headers(std::move(headers)) {}

    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra "Name: value" lines
    bool sendLength = true;            // false: the body ends when the connection closes
    // After the headers (and the first `stallAfter` body bytes) send nothing more until the
    // server stops, as a server that hangs would.
    bool stall = false;
    std::size_t stallAfter = 0;
    // Send the body one byte at a time with this pause between bytes, as a crawling link would.
    int trickleMs = 0;
    // Repeat the body until the client hangs up (or the server stops): a stream with no end.
    bool endless = false;
};

class TestServer {
public:
    explicit TestServer(std::map<std::string, Answer> answers);
    ~TestServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Paths requested so far, in arrival order.
    std::vector<std::string> requested() const;

private:
    void acceptLoop();
    void serve(int fd);
    // Waits up to ms, returning early (true) when the server is stopping.
    bool pause(int ms);

    std::map<std::string, Answer> answers_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<std::string> requested_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace nettest
