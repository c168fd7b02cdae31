// The preview of a row is the file the build writes for it: pixel for pixel
// for the poses, palette and indices for the character file's face.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/InputFile.h"
#include "character/BuildCharacterFiles.h"
#include "character/NadHeader.h"
#include "editor/ArchiveCatalog.h"
#include "editor/ArchiveEntryDecoder.h"
#include "editor/PictureFileDecoder.h"
#include "editor/RowPreview.h"
#include "imaging/BmpReader.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The character file's picture as an 8-bit BMP file: a 14-byte file header
// put before the info header, colour table and rows the file holds.
Picture NadPicture(const fs::path& file)
{
    // Every character file has one fixed size, so a size mismatch means the layout constants below
    // would read the wrong bytes.
    const Bytes nad = ReadWholeFile(file);
    EXPECT_EQ(nad.size(), nad_layout::kFileSize);
    Bytes bmp;
    ByteWriter out(bmp);
    out.U8('B');
    out.U8('M');
    // The BMP size field covers the 14-byte header plus the copied bytes, from the info header up
    // to the trailer.
    out.U32(14 + nad_layout::kTrailerOffset - nad_layout::kInfoHeaderOffset);
    // The two reserved 16-bit words are zero.
    out.U32(0);
    // The pixel data offset is the distance from the info header to the rows, moved by the 14
    // bytes put in front.
    out.U32(14 + nad_layout::kPixelOffset - nad_layout::kInfoHeaderOffset);
    out.Append(ByteSpan(nad).subspan(nad_layout::kInfoHeaderOffset,
                                     nad_layout::kTrailerOffset - nad_layout::kInfoHeaderOffset));
    return DecodeBmp(ByteSpan(bmp));
}

// A pose row's preview has no reduced picture, and what it shows is the finished picture, which
// must equal the written BMP. A face row's reduced picture must match the written file index for
// index and palette entry for palette entry.
void ExpectPreviewIsTheBuildsFile(const TableRow& row, const RowPreview& preview, const fs::path& file)
{
    if (!row.IsNadPicture()) {
        EXPECT_FALSE(preview.reduced.has_value());
        EXPECT_EQ(preview.finished, LoadBmpFile(file));
        EXPECT_EQ(preview.Shown(), preview.finished);
        return;
    }
    ASSERT_TRUE(preview.reduced.has_value());
    const Picture written = NadPicture(file);
    ASSERT_EQ(written.Width(), preview.reduced->Width());
    ASSERT_EQ(written.Height(), preview.reduced->Height());
    // These compare palette indices, not colours; the colours are checked through the palette
    // below.
    EXPECT_TRUE(std::equal(written.Pixels().begin(), written.Pixels().end(), preview.reduced->Pixels().begin()));
    // The file's table holds 256 colours: the reduced palette, then zeros.
    const std::vector<Rgb>& palette = preview.reduced->Palette();
    ASSERT_LE(palette.size(), 256u);
    ASSERT_EQ(written.Palette().size(), 256u);
    // Past the reduced palette's length, every entry of the written table is expected to be black.
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_EQ(written.Palette()[i], i < palette.size() ? palette[i] : kBlack) << "colour " << i;
}

struct TableCase {
    const char* what;
    CharacterTable table;
    sample::SampleArchiveOptions options;
};

// The first row's crop reaches past every edge and its fill past the right side. The second row
// has an odd size with seeds in opposite corners. The third row's crop is a single pixel, and the
// fourth is 201 × 187.
CharacterTable ReachingPastTheTexture()
{
    CharacterTable table = BuiltInCharacterTable();
    table.rows[0].crop = Rect{-40, -30, 500, 560};  // past every edge of any sample texture
    table.rows[0].fill = Rect{150, 0, 170, 20};     // past the right of the picture
    table.rows[1].width = 37;
    table.rows[1].height = 203;
    table.rows[1].seeds = {{36, 202}, {0, 0}};
    table.rows[2].crop = Rect{200, 100, 201, 101};  // one pixel, scaled up
    table.rows[3].crop = Rect{100, 100, 301, 287};
    return table;
}

TEST(RowPreviewTest, EachRowsPreviewIsTheFileTheBuildWrites)
{
    sample::SampleArchiveOptions builtIn;
    // Seed 7 with decoys and repeated names checks that the preview reads the same record of a
    // name that the build does.
    sample::SampleArchiveOptions repeated;
    repeated.seed = 7;
    repeated.decoys = true;
    // The last record of a name is the one a run takes.
    repeated.wanted = {"C00210130.BM2", "C00200120.BM2", "C00210020.BM2",
                       "C00210071.BM2", "C00200120.BM2", "C00210020.BM2"};
    // A 512 × 512 texture gives the third case room for its crops while still leaving some past
    // the edge.
    sample::SampleArchiveOptions large;
    large.seed = 3;
    large.textureWidth = 512;
    large.textureHeight = 512;
    const TableCase cases[] = {
        {"the built-in table", BuiltInCharacterTable(), builtIn},
        {"the built-in table over repeated names", BuiltInCharacterTable(), repeated},
        {"crops past the texture, other sizes", ReachingPastTheTexture(), large},
    };
    // Each case writes its own archive into a fresh folder and runs the whole build. Every row's
    // preview is then checked against the file that the build wrote.
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CharacterJob job;
        job.indexPath = folder / "TH2Data.000";
        job.dataPath = folder / "TH2Data.001";
        job.outputDir = folder / "B";
        job.textureFolder = folder / "textures";
        job.table = c.table;
        fs::create_directories(job.outputDir);
        fs::create_directories(job.textureFolder);
        sample::WriteSampleArchive(sample::MakeSampleArchive(c.options), job.indexPath, job.dataPath);
        ASSERT_EQ(BuildCharacterFiles(job), kBuildDone);

        const auto catalog = ArchiveCatalog::Open(job.indexPath);
        ASSERT_TRUE(catalog.has_value());
        ArchiveEntryDecoder decoder(*catalog);
        for (const TableRow& row : c.table.rows) {
            SCOPED_TRACE(row.output);
            const std::optional<Picture> source = decoder.Decode(SourceOf(row));
            ASSERT_TRUE(source.has_value());
            // Entries from the sample archive decode to 24-bit BGR.
            EXPECT_EQ(source->Format(), PixelFormat::Bgr24);
            const std::optional<RowPreview> preview = MakeRowPreview(*source, row);
            ASSERT_TRUE(preview.has_value());
            ExpectPreviewIsTheBuildsFile(row, *preview, job.outputDir / row.output);
        }
    }
}

TEST(RowPreviewTest, AFileRowsPreviewIsTheFileTheBuildWrites)
{
    TempFolder folder;
    CharacterJob job;
    job.outputDir = folder / "B";
    job.textureFolder = folder / "textures";
    fs::create_directories(job.outputDir);
    fs::create_directories(job.textureFolder);
    job.table.rows.clear();
    // File rows read their pictures from the test data folder: palette transparency, grey with
    // alpha, 32-bit BMP, progressive JPEG and 16-bit RGBA, each over its own background colour.
    job.table.folder = fs::path(POMVELLA_TEST_DATA_DIR) / "pictures";
    auto fileRow = [](const char* output, const char* file, Rgb background) {
        TableRow row;
        row.output = output;
        row.file = file;
        row.wholePicture = true;
        row.width = 20;
        row.height = 14;
        row.seeds = {{0, 0}, {19, 13}};
        row.background = background;
        return row;
    };
    job.table.rows = {fileRow("001.BMP", "palette-transparent.png", kBlack),
                      fileRow("002.BMP", "grey-alpha.png", kWhite), fileRow("003.BMP", "rgba32.bmp", Rgb{12, 200, 90}),
                      fileRow("004.BMP", "progressive.jpg", kBlack)};
    job.table.rows[1].wholePicture = false;
    job.table.rows[1].crop = Rect{-4, -3, 10, 12};  // past the picture: the background there
    // The face row is 200 × 186.
    TableRow face = fileRow("000.NAD", "rgba16.png", kWhite);
    face.width = 200;
    face.height = 186;
    job.table.rows.push_back(face);
    ASSERT_EQ(BuildCharacterFiles(job), kBuildDone);
    // A picture file is already a file: no crop is written beside the program.
    EXPECT_TRUE(fs::is_empty(job.textureFolder));

    // This decoder reads picture files from the same folder that the build used.
    PictureFileDecoder decoder(job.table.folder);
    for (const TableRow& row : job.table.rows) {
        SCOPED_TRACE(row.output);
        const std::optional<Picture> source = decoder.Decode(SourceOf(row));
        ASSERT_TRUE(source.has_value());
        const std::optional<RowPreview> preview = MakeRowPreview(*source, row);
        ASSERT_TRUE(preview.has_value());
        ExpectPreviewIsTheBuildsFile(row, *preview, job.outputDir / row.output);
    }
    // Another kind of source is not this decoder's.
    EXPECT_FALSE(decoder.Decode(RowSource{SourceKind::ArchiveEntry, "rgba8.png"}).has_value());
}

// An 8 × 8 source is enough here. Each case breaks one rule, starting from a row that does get a
// preview, so the failure is due to that change alone.
TEST(RowPreviewTest, ARowWhoseNumbersBreakARuleHasNoPreview)
{
    const Picture source(PixelFormat::Bgr24, 8, 8);
    const TableRow good = BuiltInCharacterTable().rows[0];
    ASSERT_TRUE(MakeRowPreview(source, good).has_value());
    struct Broken {
        const char* what;
        void (*change)(TableRow&);
    };
    const Broken broken[] = {
        {"empty crop", [](TableRow& r) { r.crop.bottom = r.crop.top; }},
        {"crop of too many pixels",
         [](TableRow& r) {
             // This crop is in range on each side, but 65535 × 65535 pixels is too many.
             r.crop = Rect{0, 0, 65535, 65535};
         }},
        {"width 0", [](TableRow& r) { r.width = 0; }},
        {"height past 4096", [](TableRow& r) { r.height = 5000; }},
        {"turned-over fill",
         [](TableRow& r) {
             r.fill = Rect{5, 5, 1, 9};
         }},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        TableRow row = good;
        b.change(row);
        EXPECT_FALSE(MakeRowPreview(source, row).has_value());
    }
}

}  // namespace
}  // namespace pomvella
