#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace loc {

// The built-in translation table: every interface text the localisation layer can switch,
// one row per text, in Chinese and in English. It is part of the program and never changes,
// so it is held as constant data that exists before any code can run.
//
// The first kGivenRowCount rows are the publisher's table as it was handed to us; the game's
// own interface texts follow them, so a given text still finds the row it always found. A text
// a player can see needs its row here (or an ItemTransalte pair on its object): the scene-text
// test fails on any text shown in the other language's script.
class LanguageConfig {
public:
    static constexpr std::size_t kGivenRowCount = 155;
    static constexpr std::size_t kRowCount = 193;
    static constexpr std::size_t kColumnCount = 3;
    // Column 0 carries the tag "1.0" in every row and is never searched.
    static constexpr std::size_t kTagColumn = 0;
    static constexpr std::size_t kChineseColumn = 1;
    static constexpr std::size_t kEnglishColumn = 2;

    using Row = std::array<std::string_view, kColumnCount>;
    using Table = std::array<Row, kRowCount>;

    // Rows in lookup order: where a text occurs in several rows of a column, the earliest wins,
    // so the order is part of the data.
    static const Table languageArray;

    static constexpr std::size_t rowCount() { return kRowCount; }

    // Checked read; a row or column outside the table throws std::out_of_range naming both.
    static std::string_view at(std::size_t row, std::size_t column);

    // The first row, from row 0 upward, whose text in `column` equals `text` exactly
    // (case-sensitive, no trimming). Only the Chinese and English columns are searched; any
    // other column finds nothing.
    static std::optional<std::size_t> findRow(std::size_t column, std::string_view text);

    LanguageConfig() = delete;
};

} // namespace loc
