/*
 * Gathers the characters that the game's texts use, and turns such a list into UTF-8. Texts come
 * from printable ASCII, the language table, the toasts, the listed scenes and the host's ad text,
 * and all go into one ordered set, which drops duplicates. A scene list or listed scene that
 * cannot be opened throws, while a missing ad text is skipped.
 */
#include "tools/font/FontCharacters.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string_view>

#include "engine/render/gl/FontAtlas.h"
#include "localisation/LanguageConfig.h"
#include "sdk/ADManager.h"
#include "sdk/LumoScript.h"

namespace tools {

namespace {

void add(std::set<char32_t>& out, std::string_view utf8) {
    // Control characters, such as line breaks inside a text, are dropped here.
    for (char32_t c : engine::gl::decodeUtf8(utf8))
        if (c >= 0x20 && c != 0x7F) out.insert(c);
}

// Texts of Text components and the replacement texts of ItemTransalte pairs, anywhere below.
void addSceneTexts(std::set<char32_t>& out, const nlohmann::json& j) {
    if (j.is_object()) {
        const auto type = j.find("type");
        if (type != j.end() && type->is_string()) {
            // `contains` must come first: on a const json object, operator[] with a missing key is
            // undefined behaviour.
            if (*type == "Text" && j.contains("text") && j["text"].is_string()) add(out, j["text"].get<std::string>());
            if (*type == "ItemTransalte" && j.contains("transstr") && j["transstr"].is_string())
                add(out, j["transstr"].get<std::string>());
        }
        // Goes on into the values even after a match, so nested components are found. Plain
        // strings reached this way add nothing.
        for (const auto& [key, value] : j.items()) addSceneTexts(out, value);
    } else if (j.is_array()) {
        for (const auto& v : j) addSceneTexts(out, v);
    }
}

}  // namespace

std::u32string gameCharacters(const std::filesystem::path& contentDir) {
    std::set<char32_t> out;
    for (char32_t c = 0x20; c < 0x7F; ++c) out.insert(c);
    for (const auto& row : loc::LanguageConfig::languageArray) {
        add(out, row[loc::LanguageConfig::kChineseColumn]);
        add(out, row[loc::LanguageConfig::kEnglishColumn]);
    }
    for (const sdk::VideoToast& t : sdk::kVideoToasts) {
        add(out, t.domestic);
        add(out, t.overseas);
    }
    add(out, sdk::LumoScript::kRewardToast);

    const std::filesystem::path scenes = contentDir / "scenes";
    std::ifstream list(scenes / "build.json");
    if (!list) throw std::runtime_error("cannot read " + (scenes / "build.json").string());
    for (const auto& name : nlohmann::json::parse(list)) {
        // Entries are relative to the content folder, not to the scenes folder that holds the
        // list.
        const auto file = contentDir / name.get<std::string>();
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        addSceneTexts(out, nlohmann::json::parse(in));
    }
    // The simulated host's native ad, which desktop play draws with the game's font.
    if (std::ifstream ad(contentDir / "host" / "native_ad.txt"); ad)
        add(out, std::string(std::istreambuf_iterator<char>(ad), {}));
    // The set is sorted by code point, so the result does not depend on the order in which texts
    // were read.
    return std::u32string(out.begin(), out.end());
}

std::string toUtf8(const std::u32string& text) {
    std::string s;
    for (char32_t c : text) {
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+4E2D, for example, becomes E4 B8 AD: the top 4 bits, then two groups of 6.
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

}  // namespace tools
