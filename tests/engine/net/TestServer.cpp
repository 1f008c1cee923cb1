/*
 * Serves canned HTTP answers from one accepting thread plus one thread per connection. Each
 * connection reads a request head, records its path, looks up the answer and sends it whole,
 * stalled, byte by byte or endlessly. The stopping flag ends all of these: the destructor sets it,
 * wakes the paused threads and joins everything before closing the listening socket.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace nettest {

namespace {
constexpr int kMaxConnections = 64;     // no test needs more; a runaway client cannot loop forever
constexpr int kMaxStallMs = 10'000;     // a stalled answer ends by itself eventually

const char* statusText(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// send may take only part of the data, so the loop carries on from where it stopped. MSG_NOSIGNAL
// turns a hung-up client into an error return; without it SIGPIPE would kill the test program.
bool sendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        data += k;
        n -= size_t(k);
    }
    return true;
}
}  // namespace

TestServer::TestServer(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname then reads back for url().
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    // Started last, once the socket and port are set.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestServer::~TestServer() {
    {
        // The flag is set under the mutex that pause() waits with, so the wake-up cannot slip in
        // between its check and its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The acceptor goes first because it is the thread that adds to connections_; looping over the
    // vector while it still ran would be a race.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

bool TestServer::pause(int ms) {
    std::unique_lock lock(mutex_);
    return stopped_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_.load(); });
}

void TestServer::acceptLoop() {
    int accepted = 0;
    while (!stopping_ && accepted < kMaxConnections) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms timeout lets the loop notice a stop even when no client ever connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted;
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestServer::serve(int fd) {
    // A client that connects and sends nothing is dropped after two seconds, which also bounds how
    // long the destructor waits for this thread.
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
        ssize_t k = ::recv(fd, buf, sizeof buf, 0);
        if (k <= 0) break;
        head.append(buf, size_t(k));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    if (auto a = head.find(' '); a != std::string::npos)
        if (auto b = head.find(' ', a + 1); b != std::string::npos) path = head.substr(a + 1, b - a - 1);
    {
        std::lock_guard lock(mutex_);
        requested_.push_back(path);
    }
    // Read without the lock, since the table does not change after the constructor.
    auto it = answers_.find(path);
    Answer notFound{404, "no such answer"};
    const Answer& a = it == answers_.end() ? notFound : it->second;

    // Under HTTP/1.0 the closing connection marks the end of a body, so leaving out Content-Length
    // is still a valid answer.
    std::string out = "HTTP/1.0 " + std::to_string(a.status) + " " + statusText(a.status) + "\r\n";
    for (auto& h : a.headers) out += h + "\r\n";
    if (a.sendLength) out += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    bool ok = sendAll(fd, out.data(), out.size());
    if (ok && a.stall) {
        ok = sendAll(fd, a.body.data(), std::min(a.stallAfter, a.body.size()));
        // Keeps the connection open and silent; returning at once would close it and look like a
        // short body instead of a hang.
        pause(kMaxStallMs);
    } else if (ok && a.trickleMs > 0) {
        for (size_t i = 0; ok && i < a.body.size(); ++i)
            ok = sendAll(fd, &a.body[i], 1) && !pause(a.trickleMs);
    } else if (ok && a.endless) {
        while (!stopping_ && sendAll(fd, a.body.data(), a.body.size())) {
        }
    } else if (ok) {
        sendAll(fd, a.body.data(), a.body.size());
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace nettest
