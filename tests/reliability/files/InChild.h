#pragma once
// Runs a piece of a test in a child process with a deadline and, outside the sanitizers, a cap
// on its address space: a fault that blocks on a FIFO or reads a file of gigabytes then fails
// its own case instead of stopping or swamping the whole test program.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace reliabilitytest {

struct ChildEnd {
    bool finished = false;  // returned within the deadline
    std::string output;     // what the piece returned
    std::string how;        // otherwise, how the child ended
};

inline bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

inline ChildEnd inChild(const std::function<std::string()>& piece, unsigned seconds = 20) {
    int fds[2];
    if (::pipe(fds) != 0) return {false, {}, "no pipe"};
    const pid_t pid = ::fork();
    if (pid < 0) return {false, {}, "no fork"};
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(seconds);
        if (!underAddressSanitizer()) {
            const rlimit cap{2ull << 30, 2ull << 30};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        const std::string out = piece();
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) ::_exit(3);
            done += size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildEnd end;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) end.output.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    end.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status))
        end.how = WTERMSIG(status) == SIGALRM ? "did not finish within " + std::to_string(seconds) + " s"
                                              : "killed by signal " + std::to_string(WTERMSIG(status));
    else if (!end.finished)
        end.how = "exited with " + std::to_string(WEXITSTATUS(status));
    return end;
}

}  // namespace reliabilitytest
