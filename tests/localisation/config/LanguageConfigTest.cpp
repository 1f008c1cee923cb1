#include "localisation/LanguageConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using loc::LanguageConfig;
constexpr std::size_t kZh = LanguageConfig::kChineseColumn;
constexpr std::size_t kEn = LanguageConfig::kEnglishColumn;

TEST(LanguageConfigShape, HasAllRowsAndTheTagInEveryRow) {
    EXPECT_EQ(LanguageConfig::kGivenRowCount, 155u);
    EXPECT_GT(LanguageConfig::rowCount(), LanguageConfig::kGivenRowCount);
    EXPECT_EQ(LanguageConfig::languageArray.size(), LanguageConfig::rowCount());
    for (std::size_t i = 0; i < LanguageConfig::rowCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LanguageConfig::languageArray[i][0], "1.0");
        EXPECT_FALSE(LanguageConfig::languageArray[i][kZh].empty());
        EXPECT_FALSE(LanguageConfig::languageArray[i][kEn].empty());
    }
}

TEST(LanguageConfigShape, TextsAreUtf8Bytes) {
    // "玩家" as UTF-8; guards against the source being read or stored in another charset.
    EXPECT_EQ(LanguageConfig::languageArray[1][kZh], std::string_view("\xE7\x8E\xA9\xE5\xAE\xB6"));
    // The ellipsis of row 131 is two U+2026 characters, not dots.
    EXPECT_EQ(LanguageConfig::languageArray[131][kZh],
              std::string_view("\xE5\x86\xB0\xE6\xB7\x87\xE6\xB7\x8B\xE2\x80\xA6\xE2\x80\xA6"));
}

struct StoredRow {
    std::size_t row;
    std::string_view zh;
    std::string_view en;
};

// Rows whose texts look wrong but are used exactly as stored, plus both ends of the table.
TEST(LanguageConfigShape, RowsAreStoredExactly) {
    const StoredRow rows[] = {
        {0, "树叶伪装", "Leaf camouflage"},
        {17, "手枪", "Pistol"},
        {25, "暂停", "PAUSE"},
        {29, "BG", "加载"},
        {45, "伤害", "Busines Man"},
        {54, "摇滚乐", "Rock'in Roll"},
        {65, "精英彩虹狙击手", "Rare Rainbow Niper"},
        {104, "女士经典", "Womam Classic"},
        {133, "角斗士头盔", "Gladiator's Helmet"},
        {154, "太阳眼镜", "Sun Glasses"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(LanguageConfig::languageArray[r.row][kZh], r.zh);
        EXPECT_EQ(LanguageConfig::languageArray[r.row][kEn], r.en);
    }
}

TEST(LanguageConfigShape, PlayerHandlesAreFilledAndUnique) {
    std::multiset<std::string_view> all;
    for (const auto& row : LanguageConfig::languageArray) {
        all.insert(row[kZh]);
        all.insert(row[kEn]);
    }
    for (std::size_t i = 18; i <= 24; ++i) {
        SCOPED_TRACE(i);
        // A handle that also appeared elsewhere would shadow or be shadowed by another row.
        EXPECT_EQ(all.count(LanguageConfig::languageArray[i][kZh]), 1u);
        EXPECT_EQ(all.count(LanguageConfig::languageArray[i][kEn]), 1u);
    }
}

// Our own rows follow the given ones; each must be the row its own texts find, in both
// columns, or a lookup would stop at an earlier row and show another text.
TEST(LanguageConfigShape, OwnRowsAreFoundFromEitherColumn) {
    for (std::size_t i = LanguageConfig::kGivenRowCount; i < LanguageConfig::rowCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LanguageConfig::findRow(kZh, LanguageConfig::languageArray[i][kZh]), i);
        EXPECT_EQ(LanguageConfig::findRow(kEn, LanguageConfig::languageArray[i][kEn]), i);
    }
}

TEST(LanguageConfigAccess, CheckedReadRejectsCellsOutsideTheTable) {
    EXPECT_EQ(LanguageConfig::at(154, kEn), "Sun Glasses");
    EXPECT_THROW(LanguageConfig::at(LanguageConfig::rowCount(), 0), std::out_of_range);
    EXPECT_THROW(LanguageConfig::at(0, 3), std::out_of_range);
    try {
        LanguageConfig::at(200, 1);
        FAIL() << "expected out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("row 200"), std::string::npos) << e.what();
    }
}

struct Lookup {
    std::size_t column;
    std::string_view text;
    std::optional<std::size_t> row;
    std::string_view other;  // the same row's other-language text
};

TEST(LanguageConfigFindRow, FirstMatchingRowWins) {
    const Lookup cases[] = {
        // Chinese texts in several rows: the earliest decides.
        {kZh, "简单", 7, "Easy Room"},
        {kZh, "女战士", 4, "Soldier Woman"},
        {kZh, "彩虹猎枪", 67, "Rainbolt Shotgun"},
        {kZh, "帽子", 135, "Work Hat"},
        {kZh, "树叶伪装", 0, "Leaf camouflage"},
        {kZh, "无", 108, "None"},
        {kZh, "海盗", 145, "Pirate"},
        // English texts in several rows.
        {kEn, "Pistol", 17, "手枪"},
        {kEn, "Top Girl", 6, "时尚女孩"},
        {kEn, "Soldier Woman", 4, "女战士"},
        {kEn, "Pan", 91, "平底锅"},
        {kEn, "None", 108, "无"},
        // Unique texts.
        {kEn, "Easy Room 2", 8, "简单"},
        {kEn, "Player", 1, "玩家"},
        {kZh, "暂停", 25, "PAUSE"},
        // Row 29 is crossed: the Latin text sits in the Chinese column and vice versa.
        {kZh, "BG", 29, "加载"},
        {kEn, "加载", 29, "BG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto row = LanguageConfig::findRow(c.column, c.text);
        ASSERT_EQ(row, c.row);
        const std::size_t other = c.column == kZh ? kEn : kZh;
        EXPECT_EQ(LanguageConfig::languageArray[*row][other], c.other);
    }
}

TEST(LanguageConfigFindRow, OnlyExactTextsInTheSearchedColumnMatch) {
    const Lookup cases[] = {
        {kEn, "pistol", std::nullopt, {}},
        {kEn, "PISTOL", std::nullopt, {}},
        {kEn, " Pistol", std::nullopt, {}},
        {kEn, "Pistol ", std::nullopt, {}},
        {kZh, " 玩家", std::nullopt, {}},
        {kEn, "", std::nullopt, {}},
        {kEn, "Playe", std::nullopt, {}},         // a prefix of "Player"
        {kZh, "Player", std::nullopt, {}},        // right text, wrong column
        {kEn, "玩家", std::nullopt, {}},
        {kEn, "BG", std::nullopt, {}},            // row 29's "BG" is in the Chinese column
        {kZh, "1.0", std::nullopt, {}},           // the tag is never matched
        {kEn, "1.0", std::nullopt, {}},
        {LanguageConfig::kTagColumn, "1.0", std::nullopt, {}},
        {3, "Pistol", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
        EXPECT_EQ(LanguageConfig::findRow(c.column, c.text), std::nullopt);
    }
}

} // namespace
