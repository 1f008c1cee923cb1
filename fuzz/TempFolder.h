#pragma once
// A folder of the target's own under /tmp for the files it writes, removed when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class FuzzTempFolder {
public:
    explicit FuzzTempFolder(const std::string& name) {
        std::string pattern = "/tmp/grimby-fuzz-" + name + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~FuzzTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzTempFolder(const FuzzTempFolder&) = delete;
    FuzzTempFolder& operator=(const FuzzTempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
