#pragma once
// Developer tool: collects the texts of a piece of interface into a text file, one row of the
// translation table's written form per text, so that missing translations can be filled in.
// It writes only while the language manager's `printTextArrr` is set.
//
// The file keeps its historical name, "E:/languageconfig.txt", but is never written where that
// name points: on this platform it would be a relative path in whatever folder the process
// runs in. Every path given here is reduced to its file name inside the app's persistent-data
// folder, so a developer switch can never write outside the app's own folder.
#include <string>
#include <unordered_map>

namespace engine { class SceneObject; }

namespace loc {

class FileManager {
public:
    static constexpr const char* kTextFile = "E:/languageconfig.txt";

    // Texts collected so far in this process (the values are always empty).
    static std::unordered_map<std::string, std::string> addht;

    // Deletes the text file, if there is one. The argument is not used.
    static void addRootText(engine::SceneObject* gopart);
    // Collects every not yet collected, non-numeric text of the subtree (inactive objects
    // included) and writes one row for each.
    static void partText(engine::SceneObject& gopart);
    // Appends `Strings` and a line break (UTF-8) to the file, creating it; only with a live
    // manager whose printTextArrr is set.
    static void WriteFile(const std::string& Path, const std::string& Strings);
    // An optionally signed decimal number: ^[+-]?\d*[.]?\d*$ (so the empty text counts too).
    static bool IsNumeric(const std::string& value);

    // Where `Path` is really written: its file name in the persistent-data folder; empty
    // (logged) without a manager, without a data folder, or for a path with no file name.
    static std::string resolve(const std::string& Path);

    FileManager() = delete;
};

}  // namespace loc
