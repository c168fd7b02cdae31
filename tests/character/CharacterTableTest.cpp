// Character tables: the built-in one written out and read back, a table of
// another character built from small hand-made textures, and what a run over
// a directory writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/TextureBmp.h"
#include "base/Error.h"
#include "base/InputFile.h"
#include "character/BuildCharacterFiles.h"
#include "character/CharacterTable.h"
#include "imaging/BmpReader.h"
#include "tests/archive/PackFixtures.h"
#include "tests/support/ErrorText.h"
#include "tests/support/PictureRowText.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::map<std::string, Bytes> FilesIn(const fs::path& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadWholeFile(entry.path());
    return files;
}

// The table a file holding text reads as.
CharacterTable TableFromText(const fs::path& file, const std::string& text)
{
    testing::WriteFile(file, Bytes(text.begin(), text.end()));
    return LoadCharacterTable(file);
}

CharacterJob JobIn(const fs::path& folder)
{
    fs::create_directories(folder / "B");
    fs::create_directories(folder / "textures");
    CharacterJob job;
    job.indexPath = folder / "TH2Data.000";
    job.dataPath = folder / "TH2Data.001";
    job.outputDir = folder / "B";
    job.textureFolder = folder / "textures";
    return job;
}

TEST(CharacterTableTest, TheWrittenBuiltInTableReadsBackAsItIs)
{
    TempFolder folder;
    const std::string text = FormatCharacterTable(BuiltInCharacterTable());
    EXPECT_EQ(TableFromText(folder / "built-in.toml", text), BuiltInCharacterTable());

    // Names with quotes, backslashes, control characters and Japanese text.
    CharacterTable table = BuiltInCharacterTable();
    table.name = "ささら \"2\" \\ tab\there";
    table.rows[0].output = "ポーズ.bmp";
    table.rows[1].entry = "C\x01\x7F";
    EXPECT_EQ(TableFromText(folder / "named.toml", FormatCharacterTable(table)), table);
}

TEST(CharacterTableTest, FileRowsReadBackAsWrittenAndResolveAgainstTheTablesFolder)
{
    TempFolder folder;
    const std::string text = "[[picture]]\n"
                             "output = \"001.BMP\"\n"
                             "file = \"pictures/ポーズ.png\"\n"
                             "size = [160, 160]\n"
                             "seeds = [[0, 0]]\n"
                             "background = [255, 255, 255]\n"
                             "\n"
                             "[[picture]]\n"
                             "output = \"002.BMP\"\n"
                             "file = \"" +
                             (folder / "face.bmp").generic_string() +
                             "\"\n"
                             "crop = [-4, 0, 100, 90]\n"
                             "size = [52, 45]\n"
                             "seeds = []\n";
    fs::create_directories(folder / "tables");
    const CharacterTable table = TableFromText(folder / "tables" / "mine.toml", text);
    ASSERT_EQ(table.rows.size(), 2u);
    const TableRow& whole = table.rows[0];
    EXPECT_TRUE(whole.IsFileRow());
    EXPECT_TRUE(whole.entry.empty());
    EXPECT_TRUE(whole.wholePicture);
    EXPECT_EQ(whole.background, kWhite);
    const TableRow& cropped = table.rows[1];
    EXPECT_FALSE(cropped.wholePicture);
    EXPECT_EQ(cropped.crop, (Rect{-4, 0, 100, 90}));
    EXPECT_EQ(cropped.background, kBlack);
    EXPECT_FALSE(table.HasEntryRows());

    EXPECT_EQ(table.folder, folder / "tables");
    EXPECT_EQ(PictureFilePath(table, whole), folder / "tables" / "pictures" / fs::u8path("ポーズ.png"));
    EXPECT_EQ(PictureFilePath(table, cropped), folder / "face.bmp");

    // Written back as the user wrote it: no crop for the whole picture, no
    // background where it is black.
    EXPECT_EQ(FormatCharacterTable(table), text);
}

TEST(CharacterTableTest, ThePrintedBuiltInTableBuildsTheSameFilesAsNoTable)
{
    TempFolder folder;
    sample::SampleArchiveOptions options;
    options.decoys = true;
    options.wanted = {"C00210130.BM2", "C00200120.BM2", "C00210020.BM2", "C00210071.BM2", "C00200120.BM2"};
    const sample::SampleArchive archive = sample::MakeSampleArchive(options);

    CharacterJob builtIn = JobIn(folder / "built-in");
    sample::WriteSampleArchive(archive, builtIn.indexPath, builtIn.dataPath);
    ASSERT_EQ(BuildCharacterFiles(builtIn), kBuildDone);

    CharacterJob printed = JobIn(folder / "printed");
    sample::WriteSampleArchive(archive, printed.indexPath, printed.dataPath);
    printed.table = TableFromText(folder / "printed.toml", FormatCharacterTable(BuiltInCharacterTable()));
    ASSERT_EQ(BuildCharacterFiles(printed), kBuildDone);

    EXPECT_EQ(FilesIn(printed.outputDir).size(), 4u);
    EXPECT_EQ(FilesIn(printed.outputDir), FilesIn(builtIn.outputDir));
    EXPECT_EQ(FilesIn(printed.textureFolder), FilesIn(builtIn.textureFolder));
}

TEST(CharacterTableTest, EntryAndFileRowsInOneRunAndABadPictureStopsItBeforeAnyWrite)
{
    TempFolder folder;
    const sample::SampleArchive archive = sample::MakeSampleArchive(sample::SampleArchiveOptions{});
    CharacterJob builtIn = JobIn(folder / "built-in");
    sample::WriteSampleArchive(archive, builtIn.indexPath, builtIn.dataPath);
    ASSERT_EQ(BuildCharacterFiles(builtIn), kBuildDone);

    CharacterJob mixed = JobIn(folder / "mixed");
    sample::WriteSampleArchive(archive, mixed.indexPath, mixed.dataPath);
    mixed.table = BuiltInCharacterTable();
    mixed.table.folder = fs::path(POMVELLA_TEST_DATA_DIR) / "pictures";
    TableRow extra;
    extra.output = "extra.bmp";
    extra.file = "rgba8.png";
    extra.wholePicture = true;
    extra.width = 13;
    extra.height = 9;
    mixed.table.rows.insert(mixed.table.rows.begin() + 1, extra);
    ASSERT_EQ(BuildCharacterFiles(mixed), kBuildDone);

    std::map<std::string, Bytes> outputs = FilesIn(mixed.outputDir);
    ASSERT_TRUE(outputs.contains("extra.bmp"));
    const Picture made = LoadBmpFile(mixed.outputDir / "extra.bmp");
    EXPECT_EQ(made.Width(), 13);
    EXPECT_EQ(made.Height(), 9);
    outputs.erase("extra.bmp");
    EXPECT_EQ(outputs, FilesIn(builtIn.outputDir));
    // The entry rows' crops only: the picture is already a file.
    EXPECT_EQ(FilesIn(mixed.textureFolder), FilesIn(builtIn.textureFolder));

    // A broken picture in the last row stops the run before the entry rows write.
    CharacterJob broken = JobIn(folder / "broken");
    sample::WriteSampleArchive(archive, broken.indexPath, broken.dataPath);
    broken.table = mixed.table;
    broken.table.rows.back().entry.clear();
    broken.table.rows.back().file = "bad-truncated.png";
    const fs::path picture = broken.table.folder / "bad-truncated.png";
    EXPECT_EQ(testing::ErrorText([&] { BuildCharacterFiles(broken); }),
              "画像ﾌｧｲﾙ " + PathText(picture) + " は途中で切れているか壊れています");
    EXPECT_TRUE(FilesIn(broken.outputDir).empty());
    EXPECT_TRUE(FilesIn(broken.textureFolder).empty());
}

// Pixels of a hand-checked fixture: K black, W white, R red, L lime, and two
// greys from the scaler's averages (g: 64, h: 128), P (255, 128, 128).
Rgb Colour(char letter)
{
    switch (letter) {
    case 'K':
        return kBlack;
    case 'W':
        return kWhite;
    case 'R':
        return Rgb{255, 0, 0};
    case 'L':
        return kLime;
    case 'g':
        return Rgb{64, 64, 64};
    case 'h':
        return Rgb{128, 128, 128};
    case 'P':
        return Rgb{255, 128, 128};
    }
    ADD_FAILURE() << "no colour " << letter;
    return kBlack;
}

void ExpectPicture(const fs::path& file, const std::vector<std::string>& rows)
{
    SCOPED_TRACE(file.filename().string());
    const Picture picture = LoadBmpFile(file);
    ASSERT_EQ(picture.Format(), PixelFormat::Bgr24);
    ASSERT_EQ(picture.Height(), static_cast<int>(rows.size()));
    ASSERT_EQ(picture.Width(), static_cast<int>(rows[0].size()));
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            EXPECT_EQ(picture.PixelAt(x, y), Colour(rows[y][x])) << "pixel " << x << ", " << y;
    }
}

// A texture of letters K, W and R (palette 0, 1, 2), top row first.
Bytes TextureEntry(const std::vector<std::string>& rows, std::uint32_t seed)
{
    sample::SampleTexture texture;
    texture.width = static_cast<int>(rows[0].size());
    texture.height = static_cast<int>(rows.size());
    const std::uint8_t colours[3][4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}};
    for (int i = 0; i < 3; ++i)
        std::copy(colours[i], colours[i] + 4, texture.palette.begin() + 4 * i);
    for (const std::string& row : rows) {
        for (const char letter : row)
            texture.pixels.push_back(letter == 'K' ? 0 : letter == 'W' ? 1 : 2);
    }
    return sample::MakeTextureEntry(texture, seed);
}

// Another character: other entry names, two pictures from one entry (one
// scaled 1:1 with an extra fill reaching past the picture, one scaled 2:1
// from a crop that starts left of the texture), an entry the archive lacks,
// and no character file.
const std::string kOtherCharacter = "name = \"another character\"\n" +
                                    testing::PictureTableText({.output = "face.bmp",
                                                               .entry = "K01.BM2",
                                                               .crop = std::array{1, 1, 7, 5},
                                                               .size = {6, 4},
                                                               .seeds = {{1, 1}},
                                                               .fill = std::array{5, -1, 9, 1}}) +
                                    testing::PictureTableText({.output = "missing.bmp",
                                                               .entry = "K02.BM2",
                                                               .crop = std::array{0, 0, 8, 6},
                                                               .size = {8, 6},
                                                               .seeds = {{0, 0}}}) +
                                    testing::PictureTableText({.output = "half.bmp",
                                                               .entry = "K01.BM2",
                                                               .crop = std::array{-2, 0, 6, 4},
                                                               .size = {4, 2},
                                                               .seeds = {{0, 0}, {2, 1}}});

TEST(CharacterTableTest, ATableOfAnotherCharacterBuildsItsOwnPictures)
{
    TempFolder folder;
    CharacterJob job = JobIn(folder.Path());
    job.table = TableFromText(folder / "other.toml", kOtherCharacter);
    EXPECT_EQ(job.table.name, "another character");

    const Bytes k01 = TextureEntry({"KKKKKKKK", "KWWWWWWK", "KWKKWRRK", "KWKKWRRK", "KWWWWWWK", "KKKKKKKK"}, 1);
    const Bytes decoy = TextureEntry({"WW", "WW"}, 2);
    Bytes data = decoy;
    data.insert(data.end(), k01.begin(), k01.end());
    testing::IndexBuilder index("PACK", 3);
    index.Record("k01.BM2", 0, static_cast<std::int32_t>(decoy.size()));        // letter case differs
    index.Record("C00210020.BM2", 0, static_cast<std::int32_t>(decoy.size()));  // not in this table
    index.Record("K01.BM2", static_cast<std::int32_t>(decoy.size()), static_cast<std::int32_t>(k01.size()));
    testing::WriteFile(job.indexPath, index.Data());
    testing::WriteFile(job.dataPath, data);

    std::vector<TableRow> rowsWithoutEntry{job.table.rows[0]};  // replaced, not added to
    ASSERT_EQ(BuildCharacterFiles(job, rowsWithoutEntry), kBuildDone);
    // "k01.BM2" differs in case: only K02's row has no record.
    EXPECT_EQ(rowsWithoutEntry, std::vector<TableRow>{job.table.rows[1]});

    EXPECT_EQ(FilesIn(job.outputDir).size(), 2u);
    // The crop [1, 1, 7, 5] as it is; the hole filled from its seed, the
    // rectangle clipped to the top right pixel.
    ExpectPicture(job.outputDir / "face.bmp", {"WWWWWL", "WLLWRR", "WLLWRR", "WWWWWW"});
    // Two black columns, then texture columns 0 to 5, averaged over 2 x 2:
    // one white of four is 64, two are 128; white and red give (255, 128, 128).
    // The seeds fill the black block at (0, 0) with its neighbour below and
    // the black block at (2, 1), which greys and pink enclose.
    ExpectPicture(job.outputDir / "half.bmp", {"Lghh", "LhLP"});
    // The entry's crop file holds its last picture's crop.
    ExpectPicture(job.textureFolder / "K01.BM2.bmp", {"KKKKKKKK", "KKKWWWWW", "KKKWKKWR", "KKKWKKWR"});
    EXPECT_EQ(FilesIn(job.textureFolder).size(), 1u);

    const std::vector<PackEntry> records = {{"k01.BM2", 0, 1}, {"K01.BM2", 0, 1}, {"K03.BM2", 0, 1}};
    EXPECT_EQ(OutputsWritten(job.table, records, job.outputDir),
              (std::vector<fs::path>{job.outputDir / "face.bmp", job.outputDir / "half.bmp"}));
}

TEST(CharacterTableTest, TheOutputsOfARunAreTheRowsWhoseEntryTheDirectoryHolds)
{
    const fs::path b = "B";
    const CharacterTable& table = BuiltInCharacterTable();
    struct Case {
        std::vector<PackEntry> records;
        std::vector<fs::path> outputs;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"C00200120.BM2", 0, 0}, {"C00210130.BM2", 0, 0}}, {b / "003.BMP", b / "000.NAD"}},
        {{{"c00210020.bm2", 0, 0}, {"C00210020.BM2 ", 0, 0}}, {}},
        {{{"C00210071.BM2", 0, 0}, {"C00210071.BM2", 0, 0}, {"C00210020.BM2", 0, 0}}, {b / "001.BMP", b / "002.BMP"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputsWritten(table, c.records, b), c.outputs);
}

TEST(CharacterTableTest, AFileIsReadWholeOnlyWhenItIsSmall)
{
    TempFolder folder;
    const fs::path file = folder / "big.toml";
    const std::string text = FormatCharacterTable(BuiltInCharacterTable());
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
        out << std::string(table_limits::kMaxFileSize - text.size(), '\n');
    }
    EXPECT_EQ(LoadCharacterTable(file), BuiltInCharacterTable());
    std::ofstream(file, std::ios::binary | std::ios::app) << '\n';
    EXPECT_EQ(testing::ErrorText([&] { LoadCharacterTable(file); }),
              "キャラクタ表 " + PathText(file) + " は 1 MiB を超えています");
    EXPECT_EQ(testing::ErrorText([&] { LoadCharacterTable(folder / "none.toml"); }),
              "ﾌｧｲﾙ " + PathText(folder / "none.toml") + " は開けません");
}

// A table is UTF-8: every well-formed sequence reads, from one byte to four
// and at the edges of each range; anything else is placed at its character.
TEST(CharacterTableTest, OnlyUtf8TextIsATable)
{
    const std::string row = FormatCharacterTable(BuiltInCharacterTable());
    struct Case {
        const char* what;
        std::string comment;  // after "# " on the first line
        int badColumn;        // 0: the table reads
    };
    const Case cases[] = {
        {"ASCII", "abc", 0},
        {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", 0},
        {"three bytes, edges around the surrogates", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", 0},
        {"four bytes, lowest and U+10FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", 0},
        {"Japanese, then a Shift-JIS byte", "表\x95\x5C", 4},
        {"a lone continuation byte", "a\x80", 4},
        {"overlong two bytes", "\xC1\xBF", 3},
        {"overlong three bytes", "\xE0\x9F\xBF", 3},
        {"a surrogate", "\xED\xA0\x80", 3},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 3},
        {"a lead byte F5", "\xF5\x80\x80\x80", 3},
        {"a sequence cut by the next character",
         "\xE3\x81"
         "a",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "# " + c.comment + "\n" + row;
        if (c.badColumn == 0) {
            EXPECT_EQ(ParseCharacterTable(text, "t.toml"), BuiltInCharacterTable());
        } else {
            EXPECT_EQ(testing::ErrorText([&] { ParseCharacterTable(text, "t.toml"); }),
                      "キャラクタ表 t.toml の 1 行 " + std::to_string(c.badColumn) +
                          " 桁目: UTF-8 として読めない文字があります。表のファイルは UTF-8 で保存してください");
        }
    }
    // A sequence cut by the end of the text, on a later line.
    EXPECT_EQ(testing::ErrorText([&] { ParseCharacterTable(row + "# \xF0\x9F\x98", "t.toml"); }),
              "キャラクタ表 t.toml の " + std::to_string(std::count(row.begin(), row.end(), '\n') + 1) +
                  " 行 3 桁目: UTF-8 として読めない文字があります。表のファイルは UTF-8 で保存してください");
    for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
        EXPECT_EQ(testing::ErrorText([&] { ParseCharacterTable(mark + row, "t.toml"); }),
                  "キャラクタ表 t.toml は UTF-16 で保存されています。UTF-8 で保存し直してください");
    }
}

}  // namespace
}  // namespace pomvella
