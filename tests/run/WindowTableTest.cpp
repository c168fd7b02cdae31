// The table a window program starts with: what its title shows, the error a
// bad table gives, and that the conversion makes the table's pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/run/WindowTable.h"
#include "base/Error.h"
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

// Binary mode keeps the text's bytes, UTF-8 names included, free of newline translation.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(WindowTableTest, TheTitleShowsTheTablesNameOrElseItsFileName)
{
    TempFolder folder;
    struct Case {
        const char* file;
        std::string text;
        std::string title;
    };
    // A set name wins; with no name the title falls back to the file name, kept intact even when
    // it is not ASCII; an empty name counts as no name at all.
    const Case cases[] = {
        {"named.toml", std::string("name = \"向坂 環\"\n") + kRow, "Pomvella — 向坂 環"},
        {"環.toml", kRow, "Pomvella — 環.toml"},
        {"empty-name.toml", std::string("name = \"\"\n") + kRow, "Pomvella — empty-name.toml"},
    };
    for (const Case& c : cases) {
        WriteText(folder / c.file, c.text);
        const WindowTable table = LoadWindowTable(folder / c.file);
        EXPECT_EQ(TitleWithTable("Pomvella", table), c.title);
        // The loaded table keeps the exact path it was read from, whichever way the title was
        // chosen.
        EXPECT_EQ(table.file, folder / c.file);
    }
}

TEST(WindowTableTest, ATableThatDoesNotLoadRaisesItsMessage)
{
    TempFolder folder;
    WriteText(folder / "bad.toml", std::string(kRow) + "size2 = 1\n");
    EXPECT_EQ(testing::ErrorText([&] { LoadWindowTable(folder / "bad.toml"); }),
              "キャラクタ表 " + PathText(folder / "bad.toml") + " の 7 行 1 桁目: \"size2\" という項目はありません");
    // A file that does not exist gives the open error rather than a parse error.
    EXPECT_EQ(testing::ErrorText([&] { LoadWindowTable(folder / "none.toml"); }),
              "ﾌｧｲﾙ " + PathText(folder / "none.toml") + " は開けません");
}

TEST(WindowTableTest, TheConversionMakesTheTablesPictures)
{
    // "X.BM2" means nothing to the built-in table; the table's run reads it
    // and finds it too short for a texture.
    TempFolder folder;
    WriteText(folder / "t.toml", kRow);
    testing::IndexBuilder index("PACK", 1);
    index.Record("X.BM2", 0, 10);
    // The data file beside this index holds only ten zero bytes, which the one record for X.BM2
    // points into.
    testing::WriteFile(folder / "TH2Data.000", index.Data());
    WriteText(folder / "TH2Data.001", std::string(10, '\0'));
    CharacterJob job;
    job.indexPath = folder / "TH2Data.000";
    job.dataPath = folder / "TH2Data.001";
    job.outputDir = folder.Path();
    job.textureFolder = folder.Path();
    // The converter is built from the loaded table, not the built-in one, so the row's entry is
    // actually looked up and read.
    const Converter convert = ConverterFor(LoadWindowTable(folder / "t.toml").table);
    EXPECT_EQ(testing::ErrorText([&] { convert(job); }), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
}

}  // namespace
}  // namespace pomvella
