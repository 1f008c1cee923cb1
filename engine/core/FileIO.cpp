#include "engine/core/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Into a buffer of the file's size: a level runs to hundreds of kilobytes and its sounds
    // to megabytes, which a string stream copied twice, growing as it went.
    std::string bytes;
    std::error_code ec;
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec) bytes.reserve(size);
    char chunk[64 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, std::size_t(in.gcount()));
    if (in.bad()) return std::nullopt;
    return bytes;
}

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileContents problem(FileStatus status, std::string what) {
    FileContents c;
    c.status = status;
    c.problem = std::move(what);
    return c;
}

// Reads up to `limit` bytes; with `whole`, a regular file bigger than maxBytes is refused
// unread. The kind is checked before opening (opening a FIFO for reading waits for a writer)
// and again on the open descriptor, which is non-blocking in case the path changed between.
FileContents readBounded(const std::string& path, std::size_t maxBytes, bool whole) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return problem(FileStatus::Missing, "missing");
        return problem(FileStatus::Unreadable, std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return problem(FileStatus::NotAFile, kindOf(st.st_mode));
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return problem(FileStatus::Missing, "missing");
        return problem(FileStatus::Unreadable, std::strerror(errno));
    }
    struct Closer { int fd; ~Closer() { ::close(fd); } } closer{fd};
    if (::fstat(fd, &st) != 0) return problem(FileStatus::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return problem(FileStatus::NotAFile, kindOf(st.st_mode));
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (whole && st.st_size > 0 && std::uintmax_t(st.st_size) > maxBytes) return problem(FileStatus::TooLarge, tooLarge);

    // One byte past the cap tells a file that grew since fstat from one that fits. The buffer
    // grows with what is read, never to the cap at once (32 MB of zeros for a 24 KB mesh).
    const std::size_t want = whole ? maxBytes + 1 : maxBytes;
    FileContents c;
    char chunk[64 * 1024];
    while (c.bytes.size() < want) {
        ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, want - c.bytes.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            return problem(FileStatus::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        c.bytes.append(chunk, std::size_t(n));
    }
    if (whole && c.bytes.size() > maxBytes) return problem(FileStatus::TooLarge, tooLarge);
    c.status = FileStatus::Read;
    return c;
}

// Past a file-size limit the kernel sends SIGXFSZ, whose default ends the process; ignored,
// the write that crosses the limit fails with EFBIG and is reported like any other failure.
// A handler the program installed itself is left alone.
void letFileSizeLimitsFailWrites() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction old {};
        if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
    });
}

}  // namespace

FileContents readRegularFile(const std::string& path, std::size_t maxBytes) { return readBounded(path, maxBytes, true); }

FileContents readFileStart(const std::string& path, std::size_t count) { return readBounded(path, count, false); }

std::optional<std::string> setAside(const std::string& path, std::string* error) {
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + ".unreadable" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;  // an earlier one: keep it too
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        if (error) *error = "cannot move it to " + aside + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (error) *error = "a hundred files are already kept aside beside it";
    return std::nullopt;
}

static bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    letFileSizeLimitsFailWrites();
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + tmp);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail(error, "cannot write " + tmp);
        }
        p += n;
        left -= size_t(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(error, "cannot flush " + tmp);
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(error, "cannot replace " + path);
    }
    std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool staysInside(const std::string& relativePath) {
    std::filesystem::path p(relativePath);
    if (relativePath.empty() || !p.is_relative()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace engine
