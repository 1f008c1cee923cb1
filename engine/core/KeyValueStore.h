#pragma once
// A persistent store of whole numbers by key, kept as one JSON file in the app's
// persistent-data folder. Every change is written at once, atomically.
#include <map>
#include <optional>
#include <string>

namespace engine {

class Log;

class KeyValueStore {
public:
    static constexpr const char* kFileName = "keyvalues.json";

    // With an empty folder nothing is read or written (a store in memory only).
    explicit KeyValueStore(std::string folder = {}, Log* log = nullptr);

    std::optional<int> get(const std::string& key) const;
    int getOr(const std::string& key, int fallback) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // False when the file could not be written; the value is kept in memory all the same.
    bool set(const std::string& key, int value);
    bool remove(const std::string& key);
    std::string path() const;

private:
    void load();
    bool save();

    std::string folder_;
    Log* log_;
    std::map<std::string, int> values_;
};

}  // namespace engine
