// The key-value store's file: any bytes either load, or are kept aside whole with one error
// line. Unreadable files (not a JSON object) leave an empty store; readable ones keep every
// 32-bit whole number, and any other value is refused, never read as some other number, with
// the file kept aside as it was. In every case the next change is written and a fresh store
// reads back exactly what the first one holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "TempFolder.h"
#include "engine/core/FileIO.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace {

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::optional<int> asInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max()))
        return int(v.get<std::uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        v.get<std::int64_t>() <= std::numeric_limits<int>::max())
        return int(v.get<std::int64_t>());
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTempFolder temp("kv");  // removed at exit, after the last input
    const std::string& folder = temp.path();
    const std::string file = engine::joinPath(folder, engine::KeyValueStore::kFileName);
    const std::string aside = file + ".unreadable";
    std::remove(aside.c_str());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    nlohmann::json parsed;
    bool readable = size <= engine::KeyValueStore::kMaxFileBytes;
    if (readable) {
        try {
            parsed = nlohmann::json::parse(bytes);
            readable = parsed.is_object();
        } catch (const std::exception&) {
            readable = false;
        }
    }
    bool anyRefused = false;
    if (readable)
        for (auto& [k, v] : parsed.items()) anyRefused |= !asInt32(v).has_value();

    engine::Log log;
    engine::LogCapture lines(log);
    engine::KeyValueStore store(folder, &log);
    FUZZ_CHECK(int(lines.lines().size()) == (!readable || anyRefused ? 1 : 0));
    if (!readable || anyRefused) {
        FUZZ_CHECK(exists(aside) && engine::readFile(aside) == bytes);
        FUZZ_CHECK(lines.count(!readable ? "unreadable" : "refused") == 1);
    }
    if (!readable) FUZZ_CHECK(!exists(file) && !store.has("anything"));
    if (readable)
        for (auto& [k, v] : parsed.items()) FUZZ_CHECK(store.get(k) == asInt32(v));

    FUZZ_CHECK(store.set("fuzz.written", 7));
    engine::KeyValueStore again(folder, &log);
    FUZZ_CHECK(lines.lines().size() <= 1);  // nothing refused a second time
    FUZZ_CHECK(again.get("fuzz.written") == 7);
    if (readable)
        for (auto& [k, v] : parsed.items())
            if (k != "fuzz.written") FUZZ_CHECK(again.get(k) == asInt32(v));
    return 0;
}
