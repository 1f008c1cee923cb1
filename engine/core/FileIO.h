#pragma once
// Whole-file reads, bounded reads of the files the game keeps, and crash-safe writes.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nothing when it cannot be opened or read. For content the game ships.
std::optional<std::string> readFile(const std::string& path);

// What a bounded read found in place of a file the game keeps (save, store, caches).
enum class FileStatus {
    Read,        // bytes holds the content
    Missing,     // nothing at the path
    NotAFile,    // a folder, FIFO, device or socket: never read, so never blocks
    TooLarge,    // bigger than the caller's cap: not read
    Unreadable,  // opening or reading failed
};
struct FileContents {
    FileStatus status = FileStatus::Missing;
    std::string bytes;
    std::string problem;  // unless Read: what was found, for a log line ("a FIFO", "Permission denied")
    bool read() const { return status == FileStatus::Read; }
};
// A regular file of at most maxBytes, whole.
FileContents readRegularFile(const std::string& path, std::size_t maxBytes);
// The first `count` bytes of a regular file of any size (all of it when shorter).
FileContents readFileStart(const std::string& path, std::size_t count);

// Moves whatever is at `path` to path + ".unreadable" (".unreadable.2", ... when that is
// taken), so a file the game cannot use is kept for recovery and its name is free again.
// The new name, or nothing (the reason in *error) when it could not be moved.
std::optional<std::string> setAside(const std::string& path, std::string* error = nullptr);

// Replaces the file so that a crash at any moment leaves either the old or the new content:
// the bytes go to a temporary file beside it, which is flushed to disk and renamed into
// place, then the folder is flushed. Returns false (and leaves the old file) on any failure,
// with the reason in *error when given. A file-size limit of the process (ulimit -f) is such a
// failure, not a SIGXFSZ that ends the process.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Joins a folder and a name with one separator.
std::string joinPath(const std::string& folder, const std::string& name);

// True when the path, joined to a folder, names something inside that folder: it is not
// empty, not absolute and has no ".." part. Content paths from scene data are checked with it.
bool staysInside(const std::string& relativePath);

}  // namespace engine
