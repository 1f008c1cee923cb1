/*
 * Looks at what already stands at the path before creating the folder and its missing parents,
 * then checks the result.
 */
#include "app/DataFolder.h"

#include <filesystem>

namespace app {

bool prepareDataFolder(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        error = "--data " + dir + " is not a folder";
        return false;
    }
    // Overwrites any error status() left for a missing path, so ec below speaks of the creation
    // alone.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "--data " + dir + ": cannot make the folder" + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

}  // namespace app
