// The rules of a table held in memory: the first rule a table breaks, in the
// words of the file reader's message for the same table written out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/Error.h"
#include "character/CharacterTable.h"
#include "character/TableRules.h"
#include "tests/support/ErrorText.h"

namespace pomvella {
namespace {

using testing::ErrorText;

// Each case edits a fresh copy of the built-in table, then expects one row index and one rule text
// from four checks: the table scan, the row check, and the reader's message for the same table
// once it is written out.
struct RuleCase {
    const char* what;
    std::function<void(CharacterTable&)> change;
    // Zero-based index into table.rows, compared with the fault's row as is.
    std::size_t row;
    std::string text;
};

// The message of the reader after its place ("... 桁目: ").
std::string ReaderRuleText(const CharacterTable& table)
{
    // The reader is given the name "t.toml", so its message starts with a place. When it accepts
    // the table, the message has no marker and comes back whole; the "(no error)" checks below
    // rely on this.
    const std::string message = ErrorText([&table] { ParseCharacterTable(FormatCharacterTable(table), "t.toml"); });
    const std::string marker = "桁目: ";
    // A place reads like "キャラクタ表 t.toml の 3 行 10 桁目: ", so cutting after the first marker leaves
    // only the rule's words.
    const std::size_t at = message.find(marker);
    return at == std::string::npos ? message : message.substr(at + marker.size());
}

TEST(TableRulesTest, TheFirstBrokenRuleIsTheReadersMessageWithoutItsPlace)
{
    const RuleCase cases[] = {
        {"output with a folder", [](CharacterTable& t) { t.rows[1].output = "B/002.BMP"; }, 1,
         "出力ファイル名 \"B/002.BMP\" はフォルダを含まない普通のファイル名でなければなりません"},
        {"output ending in a dot", [](CharacterTable& t) { t.rows[0].output = "001."; }, 0,
         "出力ファイル名 \"001.\" はフォルダを含まない普通のファイル名でなければなりません"},
        {"reserved output", [](CharacterTable& t) { t.rows[2].output = "nul.bmp"; }, 2,
         "出力ファイル名 \"nul.bmp\" は Windows が予約している名前です"},
        {"entry of 24 bytes", [](CharacterTable& t) { t.rows[0].entry = std::string(24, 'A'); }, 0,
         "entry の名前 \"" + std::string(24, 'A') + "\" は23バイトを超えています"},
        {"empty crop", [](CharacterTable& t) { t.rows[1].crop.right = t.rows[1].crop.left; }, 1,
         "crop の右は左より、下は上より大きくなければなりません"},
        {"crop edge past the range", [](CharacterTable& t) { t.rows[0].crop.left = -65536; }, 0,
         "crop の値 -65536 が範囲 -65535～65535 の外です"},
        {"crop of too many pixels",
         [](CharacterTable& t) {
             // Each edge stays within ±65535, but 8193 × 8193 = 67125249 pixels, which is past
             // 67108864 (8192 × 8192).
             t.rows[0].crop = Rect{0, 0, 8193, 8193};
         },
         0, "crop の大きさ 8193 × 8193 は画素数 67108864 を超えています"},
        {"size of 0", [](CharacterTable& t) { t.rows[0].width = 0; }, 0, "size の値 0 が範囲 1～4096 の外です"},
        {"size past the range", [](CharacterTable& t) { t.rows[0].height = 4097; }, 0,
         "size の値 4097 が範囲 1～4096 の外です"},
        {"character file of another size", [](CharacterTable& t) { t.rows[3].width = 199; }, 3,
         "000.NAD の size は [200, 186] でなければなりません (ヘッダがその大きさを記しています)"},
        {"character file in lower case", [](CharacterTable& t) { t.rows[0].output = "000.nad"; }, 0,
         "000.NAD の size は [200, 186] でなければなりません (ヘッダがその大きさを記しています)"},
        {"seed past the right",
         [](CharacterTable& t) {
             // Row 2 shrinks to 160 × 160, so x = 160 is one past the last column, 159.
             t.rows[2].seeds.push_back({160, 3});
         },
         2, "種点 [160, 3] が縮小後の画像 (160 × 160) の外です"},
        {"seed left after shrinking", [](CharacterTable& t) { t.rows[0].width = 40; }, 0,
         "種点 [42, 108] が縮小後の画像 (40 × 160) の外です"},
        {"empty fill",
         [](CharacterTable& t) {
             // Right equals left while the height is 4: one empty side is enough to break the
             // rule.
             t.rows[3].fill = Rect{5, 5, 5, 9};
         },
         3, "fill の右は左より、下は上より大きくなければなりません"},
        {"both an entry and a file", [](CharacterTable& t) { t.rows[1].file = "pose.png"; }, 1,
         "[[picture]] には entry と file のどちらか一方だけを書いてください"},
        {"an entry row without its crop", [](CharacterTable& t) { t.rows[2].wholePicture = true; }, 2,
         "[[picture]] に crop がありません"},
        {"a file row's crop keeps the crop's rules",
         [](CharacterTable& t) {
             // With the entry cleared, the row is a file row alone, so the entry-and-file rule
             // stays quiet and the crop rule is what fires.
             t.rows[0].entry.clear();
             t.rows[0].file = "pose.png";
             t.rows[0].crop = Rect{0, 0, 0, 5};
         },
         0, "crop の右は左より、下は上より大きくなければなりません"},
        {"the first of two faults in a row",
         [](CharacterTable& t) {
             // Both fields of row 1 break a rule; the expected text shows that the output name is
             // checked before the size.
             t.rows[1].output = "a:b";
             t.rows[1].width = 0;
         },
         1, "出力ファイル名 \"a:b\" はフォルダを含まない普通のファイル名でなければなりません"},
        {"the first of two rows",
         [](CharacterTable& t) {
             // Row 2 is edited first, but row 1 is reported: faults are found in row order, not in
             // the order of the edits.
             t.rows[2].width = 0;
             t.rows[1].height = 0;
         },
         1, "size の値 0 が範囲 1～4096 の外です"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterTable table = BuiltInCharacterTable();
        c.change(table);
        const auto fault = FirstTableFault(table);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->row, c.row);
        EXPECT_EQ(fault->text, c.text);
        EXPECT_EQ(ReaderRuleText(table), c.text);
        // The single-row check of the failing row must give the same words as the whole-table
        // scan.
        const auto rowFault = FirstRowFault(table, c.row);
        ASSERT_TRUE(rowFault.has_value());
        EXPECT_EQ(rowFault->text, c.text);
    }
}

TEST(TableRulesTest, ARepeatedOutputNamesTheEarlierRowByItsNumber)
{
    CharacterTable table = BuiltInCharacterTable();
    // The name differs from row 1's only in case. The new size and the cleared fill leave the
    // repeat as the row's only fault, as the expected text shows.
    table.rows[3].output = "002.bmp";
    table.rows[3].width = 160;
    table.rows[3].height = 160;
    table.rows[3].fill.reset();
    const auto fault = FirstTableFault(table);
    ASSERT_TRUE(fault.has_value());
    // The later row carries the fault. The message numbers the earlier row from one, so index 1
    // reads "2 行目".
    EXPECT_EQ(fault->row, 3u);
    EXPECT_EQ(fault->text, "出力ファイル名 \"002.bmp\" は 2 行目の出力と同じです (大文字と小文字は区別しません)");
    // The earlier row itself breaks nothing.
    EXPECT_FALSE(FirstRowFault(table, 1).has_value());
    // An earlier output that breaks its own rule is no first naming.
    table.rows[1].output = "CON.BMP";
    // Row 1's name is itself reserved, so row 3 is reported as reserved rather than as a repeat of
    // it.
    table.rows[3].output = "con.bmp";
    EXPECT_EQ(FirstRowFault(table, 3)->text, "出力ファイル名 \"con.bmp\" は Windows が予約している名前です");
}

TEST(TableRulesTest, TablesThatKeepEveryRuleAndTheTableWithoutRows)
{
    EXPECT_FALSE(FirstTableFault(BuiltInCharacterTable()).has_value());
    CharacterTable edges = BuiltInCharacterTable();
    // A 1 × 1 crop at the lowest allowed edges.
    edges.rows[0].crop = Rect{-65535, -65535, -65534, -65534};
    edges.rows[0].width = 4096;
    // The last pixel of a 4096 × 160 picture.
    edges.rows[0].seeds = {{4095, 159}};
    // The fill's edges may lie far outside the picture.
    edges.rows[0].fill = Rect{-65535, 0, 65535, 1};
    EXPECT_FALSE(FirstTableFault(edges).has_value());
    EXPECT_EQ(ReaderRuleText(edges), "(no error)");

    // File rows, one of them the whole picture, on a background of any colour.
    CharacterTable files = BuiltInCharacterTable();
    // A file row may take the whole picture without a crop, and its path may be relative or
    // absolute.
    files.rows[0].entry.clear();
    files.rows[0].file = "pictures/pose.png";
    files.rows[0].wholePicture = true;
    files.rows[0].background = Rgb{255, 255, 255};
    files.rows[3].entry.clear();
    files.rows[3].file = "/abs/face.bmp";
    files.rows[3].background = Rgb{1, 2, 3};
    EXPECT_FALSE(FirstTableFault(files).has_value());
    EXPECT_EQ(ReaderRuleText(files), "(no error)");

    // A table without rows has a fault; the test checks its text only, not its row.
    const CharacterTable empty;
    const auto fault = FirstTableFault(empty);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->text, "[[picture]] が一つもありません");
}

TEST(TableRulesTest, AFileFaultStillNamesItsPlace)
{
    // The place becomes the prefix "キャラクタ表 t.toml の 3 行 10 桁目: ". The result is empty for a good
    // name.
    const TablePlace place{"t.toml", 3, 10};
    EXPECT_EQ(std::string(OutputNameFault("a/b", place)->what()),
              "キャラクタ表 t.toml の 3 行 10 桁目: 出力ファイル名 \"a/b\" "
              "はフォルダを含まない普通のファイル名でなければなりません");
    EXPECT_FALSE(OutputNameFault("001.BMP", place).has_value());
}

}  // namespace
}  // namespace pomvella
