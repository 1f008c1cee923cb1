// The host's native-ad description: any text parses without a sanitizer report; every kept
// key is non-empty and was in the text, every value of the four read keys is what get() gives,
// and each missing read key is noted as a problem.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "sdk/Native_Selfad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const sdk::NativeAdDescription d = sdk::NativeAdDescription::parse(text);
    for (const auto& [key, value] : d.values) {
        FUZZ_CHECK(!key.empty());
        FUZZ_CHECK(key.find(';') == std::string::npos && key.find(',') == std::string::npos);
        FUZZ_CHECK(text.find(key) != std::string::npos);
        FUZZ_CHECK(value.find(';') == std::string::npos);
        FUZZ_CHECK(d.get(key) == value);
    }
    for (const char* key : {"clickBnText", "logo", "img", "icon"}) {
        if (d.values.count(key)) continue;
        bool noted = false;
        for (const std::string& p : d.problems) noted = noted || p == std::string("missing key ") + key;
        FUZZ_CHECK(noted);
    }
    return 0;
}
