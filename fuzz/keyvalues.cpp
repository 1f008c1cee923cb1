// The key-value store's file: any bytes either load (every whole-number entry kept) or are put
// aside as unreadable with an error line and an empty store; in both cases the next change is
// written and a fresh store reads back exactly what the first one holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzCheck.h"
#include "TempFolder.h"
#include "engine/core/FileIO.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace {

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTempFolder temp("kv");  // removed at exit, after the last input
    const std::string& folder = temp.path();
    const std::string file = engine::joinPath(folder, engine::KeyValueStore::kFileName);
    const std::string aside = file + ".unreadable";
    std::remove(aside.c_str());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    engine::Log log;
    engine::LogCapture lines(log);
    engine::KeyValueStore store(folder, &log);
    if (exists(aside)) {
        FUZZ_CHECK(!exists(file));
        FUZZ_CHECK(!store.has("anything") && lines.count("unreadable") == 1);
    } else {
        FUZZ_CHECK(exists(file) && lines.lines().empty());
    }

    FUZZ_CHECK(store.set("fuzz.written", 7));
    engine::KeyValueStore again(folder, &log);
    FUZZ_CHECK(!exists(aside) || lines.count("unreadable") == 1);  // no second refusal
    FUZZ_CHECK(again.get("fuzz.written") == 7);

    // Every whole number of a readable file survives the rewrite.
    if (!exists(aside)) {
        const nlohmann::json j = nlohmann::json::parse(data, data + size);
        for (auto& [k, v] : j.items())
            if (v.is_number_integer() && k != "fuzz.written") {
                FUZZ_CHECK(store.get(k) == v.get<int>());
                FUZZ_CHECK(again.get(k) == v.get<int>());
            }
    }
    return 0;
}
