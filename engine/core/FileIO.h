#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path);

// Replaces the file so that a crash at any moment leaves either the old or the new content:
// the bytes go to a temporary file beside it, which is flushed to disk and renamed into
// place, then the folder is flushed. Returns false (and leaves the old file) on any failure,
// with the reason in *error when given.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Joins a folder and a name with one separator.
std::string joinPath(const std::string& folder, const std::string& name);

// True when the path, joined to a folder, names something inside that folder: it is not
// empty, not absolute and has no ".." part. Content paths from scene data are checked with it.
bool staysInside(const std::string& relativePath);

}  // namespace engine
