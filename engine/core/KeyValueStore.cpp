#include "engine/core/KeyValueStore.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {

KeyValueStore::KeyValueStore(std::string folder, Log* log) : folder_(std::move(folder)), log_(log) { load(); }

std::string KeyValueStore::path() const { return folder_.empty() ? std::string() : joinPath(folder_, kFileName); }

void KeyValueStore::load() {
    if (folder_.empty()) return;
    auto bytes = readFile(path());
    if (!bytes) return;  // no store yet
    try {
        auto j = nlohmann::json::parse(*bytes);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items())
            if (v.is_number_integer()) values_[k] = v.get<int>();
    } catch (const std::exception& e) {
        // Keep the unreadable file aside rather than overwrite it at the next change.
        std::string aside = path() + ".unreadable";
        std::rename(path().c_str(), aside.c_str());
        values_.clear();
        if (log_) log_->error("key-value store " + path() + " is unreadable (" + e.what() + "); kept as " + aside);
    }
}

bool KeyValueStore::save() {
    if (folder_.empty()) return true;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string error;
    if (!writeFileAtomically(path(), j.dump(), &error)) {
        if (log_) log_->error("key-value store not saved: " + error);
        return false;
    }
    return true;
}

std::optional<int> KeyValueStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int KeyValueStore::getOr(const std::string& key, int fallback) const { return get(key).value_or(fallback); }

bool KeyValueStore::set(const std::string& key, int value) {
    values_[key] = value;
    return save();
}

bool KeyValueStore::remove(const std::string& key) {
    if (!values_.erase(key)) return true;
    return save();
}

}  // namespace engine
