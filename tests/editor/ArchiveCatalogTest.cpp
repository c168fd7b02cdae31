// The archive's list: every record from the index alone, the filter, the
// records a table uses, what each record is, and thumbnails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "archive/TextureBmp.h"
#include "base/InputFile.h"
#include "editor/ArchiveCatalog.h"
#include "editor/ArchiveEntryDecoder.h"
#include "imaging/BmpReader.h"
#include "imaging/PictureOps.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

namespace pomvella {
namespace {

namespace fs = std::filesystem;
using testing::ErrorText;
using testing::TempFolder;

// The name field is fixed-width and zero-padded, so the name stops at the first zero byte, or runs
// the whole field if there is none.
std::string NameOf(const sample::SampleRecord& record)
{
    const auto end = std::find(record.nameField.begin(), record.nameField.end(), 0);
    return std::string(record.nameField.begin(), end);
}

// Each test writes a sample archive into its own temporary folder. archive_ keeps the generated
// records as the expected values.
class ArchiveCatalogTest : public ::testing::Test {
protected:
    // A test may call this more than once; each call rewrites both files and replaces archive_.
    void Write(const sample::SampleArchiveOptions& options)
    {
        archive_ = sample::MakeSampleArchive(options);
        sample::WriteSampleArchive(archive_, index_, folder_ / "a.001");
    }

    TempFolder folder_;
    // This is built from folder_, which is declared before it and so is constructed first.
    fs::path index_ = folder_ / "a.000";
    sample::SampleArchive archive_;
};

TEST_F(ArchiveCatalogTest, EveryRecordInFileOrderFromTheIndexAlone)
{
    sample::SampleArchiveOptions options;
    options.decoys = true;
    options.recordCount = 300;
    Write(options);
    // The data file is not needed to list.
    fs::rename(folder_ / "a.001", folder_ / "elsewhere.001");
    const auto catalog = ArchiveCatalog::Open(index_);
    ASSERT_TRUE(catalog.has_value());
    EXPECT_EQ(catalog->DataPath(), folder_ / "a.001");
    ASSERT_EQ(catalog->Records().size(), archive_.records.size());
    for (std::size_t i = 0; i < archive_.records.size(); ++i) {
        EXPECT_EQ(catalog->Records()[i].name, NameOf(archive_.records[i]));
        EXPECT_EQ(catalog->Records()[i].offset, archive_.records[i].offset);
        EXPECT_EQ(catalog->Records()[i].size, archive_.records[i].size);
    }
    EXPECT_FALSE(catalog->DirectoryError().has_value());
}

TEST_F(ArchiveCatalogTest, AnIndexCutShortKeepsTheRecordsBeforeTheFaultAndOtherIndexesFail)
{
    sample::SampleArchiveOptions options;
    options.recordCount = 10;
    // The header claims 12 records but only 10 follow. Open keeps those 10 and records the fault
    // in DirectoryError rather than returning nothing.
    options.headerCount = 12;
    Write(options);
    const auto cut = ArchiveCatalog::Open(index_);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->Records().size(), 10u);
    ASSERT_TRUE(cut->DirectoryError().has_value());
    EXPECT_STREQ(cut->DirectoryError()->what(), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");

    options.headerCount.reset();
    // An unknown magic makes Open return nullopt without throwing. A file that cannot be opened
    // throws instead, as the next check shows.
    options.magic = {'P', 'A', 'C', 'k'};
    Write(options);
    EXPECT_FALSE(ArchiveCatalog::Open(index_).has_value());
    EXPECT_EQ(ErrorText([this] { ArchiveCatalog::Open(folder_ / "missing.000"); }),
              "ﾌｧｲﾙ " + PathText(folder_ / "missing.000") + " は開けません");
}

TEST_F(ArchiveCatalogTest, TheFilterAndTheRecordsATableUses)
{
    sample::SampleArchiveOptions options;
    options.decoys = true;
    options.wanted = {"C00210020.BM2", "C00200120.BM2", "C00210020.BM2"};
    Write(options);
    const auto catalog = ArchiveCatalog::Open(index_);
    ASSERT_TRUE(catalog.has_value());
    const auto& records = catalog->Records();

    // The expected list is worked out as a case-insensitive substring match over the records in
    // file order. The empty text matches every record. "bm2 " keeps its trailing space in the
    // search.
    for (const std::string text : {"", "c00210020", "C00210020.BM2", ".bm2", "bm2 ", "ZZZ"}) {
        SCOPED_TRACE(text);
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::string upperName = records[i].name;
            std::string upperText = text;
            for (std::string* s : {&upperName, &upperText})
                std::transform(s->begin(), s->end(), s->begin(), [](unsigned char ch) { return std::toupper(ch); });
            if (upperName.find(upperText) != std::string::npos)
                expected.push_back(i);
        }
        EXPECT_EQ(catalog->Filter(text), expected);
    }
    EXPECT_EQ(catalog->Filter("").size(), records.size());
    // Decoys differ in case or by a space: the filter finds them, the table does not take them.
    EXPECT_GT(catalog->Filter("c00210020.bm2").size(), 2u);

    // UsedBy returns one flag per record, at the same index as Records().
    const std::vector<bool> used = catalog->UsedBy(BuiltInCharacterTable());
    std::vector<std::size_t> usedAt;
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (used[i])
            usedAt.push_back(i);
    }
    // The face and the second of the two 001 records; the other two entries are not there.
    ASSERT_EQ(usedAt.size(), 2u);
    EXPECT_EQ(records[usedAt[0]].name, "C00200120.BM2");
    EXPECT_EQ(records[usedAt[1]].name, "C00210020.BM2");
    // With the name stored twice, RecordFor gives the same record UsedBy marks, the second one,
    // not the first.
    EXPECT_EQ(catalog->RecordFor("C00210020.BM2"), usedAt[1]);
    // A name the table lists but the archive lacks gives nullopt.
    EXPECT_EQ(catalog->RecordFor("C00210071.BM2"), std::nullopt);
}

TEST_F(ArchiveCatalogTest, RecordsAreInspectedThumbnailedAndDecodedOneAtATime)
{
    sample::SampleArchiveOptions options;
    options.textureWidth = 412;
    options.textureHeight = 500;
    options.recordCount = 40;
    Write(options);
    const auto catalog = ArchiveCatalog::Open(index_);
    ASSERT_TRUE(catalog.has_value());
    InputFile data(catalog->DataPath());
    const auto& records = catalog->Records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].name);
        const bool wanted = std::find(sample::kWantedNames.begin(), sample::kWantedNames.end(), records[i].name) !=
                            sample::kWantedNames.end();
        // The records that are not wanted hold random bytes, so both of these return nothing
        // rather than throwing.
        const auto shape = InspectRecord(data, records[i]);
        const auto thumbnail = MakeRecordThumbnail(data, records[i], 64);
        if (!wanted) {
            // Random bytes: shorter than a texture's header block.
            EXPECT_FALSE(shape.has_value());
            EXPECT_FALSE(thumbnail.has_value());
            continue;
        }
        ASSERT_TRUE(shape.has_value());
        EXPECT_EQ(shape->width, 412);
        EXPECT_EQ(shape->height, 500);
        ASSERT_TRUE(thumbnail.has_value());
        // The thumbnail is scaled so the height of 500 becomes 64, and the width follows by
        // integer division: 412 × 64 / 500 = 52736 / 500 = 52.
        EXPECT_EQ(thumbnail->Width(), 412 * 64 / 500);
        EXPECT_EQ(thumbnail->Height(), 64);

        ArchiveEntryDecoder decoder(*catalog);
        const auto decoded = decoder.Decode(RowSource{SourceKind::ArchiveEntry, records[i].name});
        ASSERT_TRUE(decoded.has_value());
        // The decoder's picture must equal the texture's BMP read straight from the data file,
        // decoded and converted to 24 bits.
        EXPECT_EQ(*decoded, ConvertTo24(DecodeBmp(ByteSpan(ReadTextureBmp(data, records[i])))));
    }
    ArchiveEntryDecoder decoder(*catalog);
    // An unknown entry name gives nullopt, not an error.
    EXPECT_FALSE(decoder.Decode(RowSource{SourceKind::ArchiveEntry, "NOT-THERE.BM2"}).has_value());
}

TEST_F(ArchiveCatalogTest, ADecoderWithoutItsDataFileSaysWhichFile)
{
    Write(sample::SampleArchiveOptions{});
    // Only the data file is removed. Open needs just the index, so the failure shows up at Decode,
    // and the message names the data file.
    fs::remove(folder_ / "a.001");
    const auto catalog = ArchiveCatalog::Open(index_);
    ASSERT_TRUE(catalog.has_value());
    ArchiveEntryDecoder decoder(*catalog);
    EXPECT_EQ(ErrorText([&decoder] {
                  decoder.Decode(RowSource{SourceKind::ArchiveEntry, "C00210020.BM2"});
              }),
              "ﾌｧｲﾙ " + PathText(folder_ / "a.001") + " は開けません");
}

}  // namespace
}  // namespace pomvella
