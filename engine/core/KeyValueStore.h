#pragma once
// A persistent store of whole numbers by key, kept as one JSON file in the app's
// persistent-data folder. Every change is written at once, atomically.
//
// What the store cannot use is never silently changed or dropped: a file that cannot be read
// (not valid JSON, not a regular file, larger than kMaxFileBytes) is kept aside whole and the
// store starts empty; values that are not 32-bit whole numbers are refused, the file holding
// them is kept aside, and the store goes on with the rest. Each case writes one error line.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Log;

class KeyValueStore {
public:
    static constexpr const char* kFileName = "keyvalues.json";
    // A few keys of small numbers take well under 1 KiB.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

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
    // Moves the file aside; when that fails the store stops writing, so as not to overwrite it.
    void keepAside(const std::string& why);
    void error(const std::string& line);

    std::string folder_;
    Log* log_;
    std::map<std::string, int> values_;
    bool writable_ = true;
};

}  // namespace engine
