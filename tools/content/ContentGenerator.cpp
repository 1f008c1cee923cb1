/*
 * Gathers the generated textures, sounds and models into one list ordered by path, and writes such
 * a list below a directory. The list is held wholly in memory between the two steps.
 */
#include "tools/content/ContentGenerator.h"
#include "tools/content/Furniture.h"
#include "tools/content/GrimbyModels.h"

#include "engine/core/FileIO.h"

#include <algorithm>
#include <system_error>

namespace tools {

std::vector<GeneratedFile> generateContent() {
    std::vector<GeneratedFile> all = generateTextures();
    std::vector<GeneratedFile> sounds = generateSounds();
    all.insert(all.end(), std::make_move_iterator(sounds.begin()), std::make_move_iterator(sounds.end()));
    std::vector<GeneratedFile> models = generateModels();
    all.insert(all.end(), std::make_move_iterator(models.begin()), std::make_move_iterator(models.end()));
    std::vector<GeneratedFile> grimby = generateGrimbyModels();
    all.insert(all.end(), std::make_move_iterator(grimby.begin()), std::make_move_iterator(grimby.end()));
    // Paths must be unique: std::sort fixes no order between equal ones, and writeContent would
    // let the later overwrite the earlier.
    std::sort(all.begin(), all.end(), [](const GeneratedFile& a, const GeneratedFile& b) { return a.path < b.path; });
    return all;
}

// Returns an empty string on success, otherwise a message for the first failure; files written
// before it stay on disk.
std::string writeContent(const std::filesystem::path& outDir, const std::vector<GeneratedFile>& files) {
    for (const GeneratedFile& f : files) {
        if (f.bytes.empty()) return "nothing was generated for " + f.path;
        // The path must be relative, since joining an absolute one would discard outDir.
        const std::filesystem::path target = outDir / std::filesystem::path(f.path);
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) return "cannot create " + target.parent_path().string() + ": " + ec.message();
        const std::string text(f.bytes.begin(), f.bytes.end());
        std::string error;
        if (!engine::writeFileAtomically(target.string(), text, &error)) return "cannot write " + target.string() + ": " + error;
    }
    return {};
}

} // namespace tools
