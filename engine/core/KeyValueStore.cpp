/*
 * Holds named 32-bit integers in memory, backed by one JSON object file that is loaded on
 * construction and rewritten whole after a change. A file that cannot be used is moved aside
 * before anything is written in its place. If that move fails, writable_ turns false and saves are
 * refused, while reads and changes in memory go on. With an empty folder nothing touches the disk
 * and save reports success.
 */
#include "engine/core/KeyValueStore.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A value as it stood in the file, escaped and cut short for a log line.
std::string shown(const nlohmann::json& v) {
    // The replace handler matters because dump throws on invalid UTF-8 by default.
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::optional<int> asInt32(const nlohmann::json& v) {
    // The JSON library also counts unsigned numbers as integers, so they are tested first.
    // 2147483647 is accepted, 2147483648 is refused, and so is 1.0, which parses as a float.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<int>::max())) return int(u);
    } else if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return int(i);
    }
    return std::nullopt;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string folder, Log* log) : folder_(std::move(folder)), log_(log) { load(); }

std::string KeyValueStore::path() const { return folder_.empty() ? std::string() : joinPath(folder_, kFileName); }

void KeyValueStore::error(const std::string& line) {
    if (log_) log_->error(line);
}

void KeyValueStore::keepAside(const std::string& why) {
    std::string reason;
    if (auto aside = setAside(path(), &reason)) {
        error("key-value store " + path() + " " + why + "; kept as " + *aside);
        return;
    }
    // The unusable file still sits at path(), and a later save would replace it.
    writable_ = false;
    error("key-value store " + path() + " " + why + "; it could not be kept aside (" + reason +
          "), so changes are kept in memory only");
}

void KeyValueStore::load() {
    if (folder_.empty()) return;
    FileContents file = readRegularFile(path(), kMaxFileBytes);
    if (file.status == FileStatus::Missing) return;  // no store yet
    if (!file.read()) {
        keepAside("is unreadable (" + file.problem + ")");
        return;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(file.bytes);
        // Valid JSON such as [1,2] gets this far; throwing sends it down the same path as a parse
        // error.
        if (!j.is_object()) throw std::runtime_error("not an object");
    } catch (const std::exception& e) {
        keepAside("is unreadable (" + std::string(e.what()) + ")");
        return;
    }
    std::string refused;
    int refusedCount = 0;
    for (auto& [k, v] : j.items()) {
        if (auto i = asInt32(v)) {
            // Only the first three refused entries are quoted: five give three and "and 2 more".
            values_[k] = *i;
        } else if (++refusedCount <= 3) {
            refused += (refused.empty() ? "" : ", ") + shown(nlohmann::json(k)) + " = " + shown(v);
        }
    }
    if (refusedCount == 0) return;
    if (refusedCount > 3) refused += " and " + std::to_string(refusedCount - 3) + " more";
    // The file is the only copy of what was refused: it goes aside whole, and the values
    // that were read are written back at once so that the store stays as it was.
    keepAside("holds values that are not 32-bit whole numbers (" + refused + "), refused");
    if (writable_) save();
}

bool KeyValueStore::save() {
    if (folder_.empty()) return true;
    if (!writable_) return false;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string error;
    if (!writeFileAtomically(path(), j.dump(), &error)) {
        if (log_) log_->error("key-value store not saved: " + error);
        return false;
    }
    return true;
}

// An empty result means the key is absent, so a stored 0 stays distinct and getOr returns that 0,
// not the fallback.
std::optional<int> KeyValueStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int KeyValueStore::getOr(const std::string& key, int fallback) const { return get(key).value_or(fallback); }

// The map changes before the write, so after a false result get still returns the new value and
// the next successful save includes it.
bool KeyValueStore::set(const std::string& key, int value) {
    values_[key] = value;
    return save();
}

bool KeyValueStore::remove(const std::string& key) {
    // An absent key needs no write, so this succeeds even when the store is not writable.
    if (!values_.erase(key)) return true;
    return save();
}

}  // namespace engine
