/*
 * Walks an interface subtree and appends each new text as a row to a developer file. addht records
 * what this process has already seen. Deleting and writing both go through resolve(), whose empty
 * result cancels the operation. The language manager supplies the folder, the log and the write
 * switch, so without one no file is touched.
 */
#include "localisation/FileManager.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"

namespace loc {

std::unordered_map<std::string, std::string> FileManager::addht;

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void collect(engine::SceneObject& o) {
    if (auto* text = o.getComponent<engine::Text>()) {
        const std::string& t = text->text;
        // A text counts as seen whether or not a row is then written, so the same label on ten
        // objects gives at most one row.
        if (!FileManager::addht.count(t) && !FileManager::IsNumeric(t)) {
            FileManager::addht.emplace(t, "");
            FileManager::WriteFile(FileManager::kTextFile, "{\"1.0\",\"\",\"" + t + "\"},");
        }
    }
    for (std::size_t i = 0; i < o.children().size(); ++i) collect(*o.children()[i]);
}
}  // namespace

// One forward scan takes a sign, digits, a point and more digits, and succeeds if that used up the
// whole string. "-3.5" and "." pass; "1.2.3" stops at its second point and fails.
bool FileManager::IsNumeric(const std::string& value) {
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
    while (i < value.size() && isDigit(value[i])) ++i;
    if (i < value.size() && value[i] == '.') ++i;
    while (i < value.size() && isDigit(value[i])) ++i;
    return i == value.size();
}

std::string FileManager::resolve(const std::string& Path) {
    LanguageManager* manager = LanguageManager::_instance.get();
    if (!manager) return {};
    engine::Engine& e = manager->engine();
    const std::string name = std::filesystem::path(Path).filename().string();
    // A path ending in a slash has an empty file name, and ".." survives filename() and would lead
    // out of the folder, so both are refused.
    if (name.empty() || name == "." || name == "..") {
        e.log().error("developer text file: no file name in \"" + Path + "\"");
        return {};
    }
    if (e.config().dataDir.empty()) {
        e.log().error("developer text file: no persistent-data folder; " + name + " not written");
        return {};
    }
    return engine::joinPath(e.config().dataDir, name);
}

void FileManager::addRootText(engine::SceneObject*) {
    const std::string file = resolve(kTextFile);
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // A file that was not there leaves ec clear, so only a real failure is logged. resolve()
    // returned a path, which means the manager exists and needs no second check.
    if (ec) LanguageManager::_instance->engine().log().error("developer text file " + file + " not deleted: " + ec.message());
}

void FileManager::partText(engine::SceneObject& gopart) { collect(gopart); }

void FileManager::WriteFile(const std::string& Path, const std::string& Strings) {
    LanguageManager* manager = LanguageManager::_instance.get();
    if (!manager || !manager->printTextArrr) return;
    const std::string file = resolve(Path);
    if (file.empty()) return;
    // Texts are held as UTF-8 already; binary mode keeps them byte for byte.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << Strings << '\n';
    // Flushing first brings buffered write errors into the stream state, so the test below catches
    // them as well as a failed open.
    out.flush();
    if (!out) manager->engine().log().error("developer text file " + file + " not written");
}

}  // namespace loc
