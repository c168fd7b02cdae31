// How a window starts, for either toolkit: the plain title without a table,
// the table's name (or else its file's name) in the title with one, the error
// a bad table gives, and that the conversion makes the table's pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/form/ApplicationTitle.h"
#include "app/form/WindowStart.h"
#include "app/run/TableConversion.h"
#include "base/Error.h"
#include "character/BuildCharacterFiles.h"
#include "character/CharacterJob.h"
#include "tests/archive/PackFixtures.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr const char* kRow = R"([[picture]]
output = "x.bmp"
entry = "X.BM2"
crop = [0, 0, 4, 4]
size = [2, 2]
seeds = []
)";

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(WindowStartTest, WithoutATableTheTitleIsThePlainOneAndNoTableIsHandedOn)
{
    const WindowStart start = StartWindow(std::nullopt);
    EXPECT_EQ(start.title, kApplicationTitle);
    EXPECT_FALSE(start.tableFile.has_value());
    // The built-in character's conversion itself, not a table's.
    const auto* const convert = start.convert.target<Conversion (*)(const CharacterJob&)>();
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(*convert, &ConvertWithBuiltInTable);
}

TEST(WindowStartTest, TheTitleShowsTheTablesNameOrElseItsFileName)
{
    TempFolder folder;
    struct Case {
        const char* file;
        std::string text;
        std::string titleEnd;  // after the plain title
    };
    const Case cases[] = {
        {"named.toml", std::string("name = \"向坂 環\"\n") + kRow, " — 向坂 環"},
        {"環.toml", kRow, " — 環.toml"},
        {"empty-name.toml", std::string("name = \"\"\n") + kRow, " — empty-name.toml"},
    };
    for (const Case& c : cases) {
        WriteText(folder / c.file, c.text);
        const WindowStart start = StartWindow(folder / c.file);
        EXPECT_EQ(start.title, kApplicationTitle + c.titleEnd);
        EXPECT_EQ(start.tableFile, folder / c.file);
    }
}

TEST(WindowStartTest, ATableThatDoesNotLoadRaisesItsMessage)
{
    TempFolder folder;
    WriteText(folder / "bad.toml", std::string(kRow) + "size2 = 1\n");
    EXPECT_EQ(testing::ErrorText([&] { StartWindow(folder / "bad.toml"); }),
              "キャラクタ表 " + PathText(folder / "bad.toml") + " の 7 行 1 桁目: \"size2\" という項目はありません");
    EXPECT_EQ(testing::ErrorText([&] { StartWindow(folder / "none.toml"); }),
              "ﾌｧｲﾙ " + PathText(folder / "none.toml") + " は開けません");
}

TEST(WindowStartTest, TheConversionMakesTheTablesPictures)
{
    // "X.BM2" means nothing to the built-in table; the table's run reads it
    // and finds it too short for a texture.
    TempFolder folder;
    WriteText(folder / "t.toml", kRow);
    testing::IndexBuilder index("PACK", 1);
    index.Record("X.BM2", 0, 10);
    testing::WriteFile(folder / "TH2Data.000", index.Data());
    WriteText(folder / "TH2Data.001", std::string(10, '\0'));
    CharacterJob job;
    job.indexPath = folder / "TH2Data.000";
    job.dataPath = folder / "TH2Data.001";
    job.outputDir = folder.Path();
    job.textureFolder = folder.Path();
    const Converter convert = StartWindow(folder / "t.toml").convert;
    EXPECT_EQ(testing::ErrorText([&] { convert(job); }), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
}

TEST(WindowStartTest, TheConversionNamesTheRowsWithoutTheirEntry)
{
    // No record carries a row's entry: nothing is read, nothing made, and the
    // conversion says so; the built-in conversion never names rows.
    TempFolder folder;
    WriteText(folder / "t.toml", std::string(kRow) + R"([[picture]]
output = "y.bmp"
entry = "Y.BM2"
crop = [0, 0, 4, 4]
size = [2, 2]
seeds = []
)");
    testing::IndexBuilder index("PACK", 2);
    index.Record("x.BM2", 0, 10);
    index.Record("C00210020.BM2 ", 0, 10);
    testing::WriteFile(folder / "TH2Data.000", index.Data());
    WriteText(folder / "TH2Data.001", std::string(10, '\0'));
    CharacterJob job;
    job.indexPath = folder / "TH2Data.000";
    job.dataPath = folder / "TH2Data.001";
    job.outputDir = folder / "B";
    job.textureFolder = folder.Path();
    const CharacterTable table = LoadCharacterTable(folder / "t.toml");
    const Conversion conversion = ConverterFor(table)(job);
    EXPECT_EQ(conversion.result, kBuildDone);
    EXPECT_EQ(conversion.rowsWithoutEntry, table.rows);
    EXPECT_TRUE(conversion.noRowMade);
    const Conversion builtIn = BuiltInConverter()(job);
    EXPECT_EQ(builtIn.result, kBuildDone);
    EXPECT_TRUE(builtIn.rowsWithoutEntry.empty());
    EXPECT_FALSE(builtIn.noRowMade);
    EXPECT_FALSE(fs::exists(folder / "B"));
}

}  // namespace
}  // namespace pomvella
