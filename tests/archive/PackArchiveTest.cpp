/*
 * Checks the index reader and the data-path helper against real files in a temporary folder. Each
 * test writes an index built with IndexBuilder, usually with an empty data file beside it, then
 * opens the pair with OpenPackArchive and checks either what comes back or the error text and
 * reason that are raised. Together the tests fix the header layout: four magic bytes, then an
 * unsigned 16-bit count, then two ignored bytes. They also cover the 32-byte records, closing,
 * byte-exact name matching and how the data path is derived from the index path.
 */
#include <gtest/gtest.h>

#include <functional>

#include "archive/DataPath.h"
#include "archive/PackArchive.h"
#include "tests/archive/PackFixtures.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

using testing::ErrorReason;
using testing::ErrorText;
using testing::IndexBuilder;
using testing::TempFolder;
using testing::WriteFile;

// Each instance gets a fresh TempFolder, so every case starts with neither file present; folder is
// declared first, so it is built before the two paths that use it.
struct ArchiveFiles {
    TempFolder folder;
    std::filesystem::path index = folder / "TH2Data.000";
    std::filesystem::path data = folder / "TH2Data.001";
};

TEST(PackArchiveTest, OnlyTheExactMagicOpensTheArchive)
{
    struct Case {
        std::string magic;
        bool opens;
    };
    // Only the exact four bytes open the archive; a case change, a reversed order or an embedded
    // NUL gives nullptr, not an error. The strings built with an explicit length keep their NUL
    // byte, which a plain literal would cut off.
    const Case cases[] = {
        {"PACK", true},  {"pack", false},
        {"Pack", false}, {std::string("PAC\0", 4), false},
        {"KCAP", false}, {std::string("\0ACK", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        ArchiveFiles files;
        WriteFile(files.index, IndexBuilder(c.magic, 0).Data());
        // No data file: a wrong magic must be reported without trying to open it.
        if (c.opens) {
            // With the right magic the data file is opened next, so its absence raises the message
            // with the data path; once an empty data file is written, the same call succeeds.
            EXPECT_EQ(ErrorText([&] { PackArchive::OpenPackArchive(files.index, files.data); }),
                      "ﾌｧｲﾙ " + PathText(files.data) + " は開けません");
            WriteFile(files.data, Bytes{});
            EXPECT_NE(PackArchive::OpenPackArchive(files.index, files.data), nullptr);
        } else {
            EXPECT_EQ(PackArchive::OpenPackArchive(files.index, files.data), nullptr);
        }
    }
}

TEST(PackArchiveTest, AMissingOrShortIndexRaisesTheMatchingError)
{
    ArchiveFiles files;
    WriteFile(files.data, Bytes{});
    // A missing index raises the message with the index path, even though the data file exists.
    EXPECT_EQ(ErrorText([&] { PackArchive::OpenPackArchive(files.index, files.data); }),
              "ﾌｧｲﾙ " + PathText(files.index) + " は開けません");
    // These hold zero bytes, the magic alone, and the magic with three more bytes. All are shorter
    // than the eight-byte header (magic, count, unused), and each gives the read error with
    // kHeaderCutShort.
    for (const Bytes& shortIndex : {Bytes{}, Bytes{'P', 'A', 'C', 'K'}, Bytes{'P', 'A', 'C', 'K', 1, 0, 0}}) {
        WriteFile(files.index, shortIndex);
        const auto open = [&] { PackArchive::OpenPackArchive(files.index, files.data); };
        EXPECT_EQ(ErrorText(open), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
        EXPECT_EQ(ErrorReason(open), pack_reason::kHeaderCutShort);
    }
}

TEST(PackArchiveTest, TheCountIsTheUnsigned16BitsAfterTheMagic)
{
    struct Case {
        std::uint16_t count;
        std::uint16_t unused;
    };
    // The count is read unsigned, so 0xFFFF comes back as 65535, and the two bytes after it are
    // ignored whatever they hold.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{0x1234, 0xFFFF}, Case{0xFFFF, 0}}) {
        ArchiveFiles files;
        WriteFile(files.index, IndexBuilder("PACK", c.count, c.unused).Data());
        WriteFile(files.data, Bytes{});
        const auto archive = PackArchive::OpenPackArchive(files.index, files.data);
        ASSERT_NE(archive, nullptr);
        EXPECT_EQ(archive->EntryCount(), c.count);
    }
}

TEST(PackArchiveTest, RecordsGiveNameUpToTheFirstNulAndSignedOffsetAndSize)
{
    ArchiveFiles files;
    const std::string fullField = "C00200120.BM2ABCDEFGHIJK";  // 24 bytes, no NUL
    // Each record is a 24-byte name field followed by a signed offset and size. The first record
    // has bytes after its NUL that must not reach the name. The second fills all 24 bytes, the
    // third is empty, the fourth has high bytes, and the fifth differs from the first only in case
    // and a trailing space. The offsets and sizes cover the signed 32-bit extremes.
    WriteFile(files.index, IndexBuilder("PACK", 5)
                               .Record("C00200120.BM2", 100, 2000, std::string("\0garbage\x01", 9))
                               .Record(fullField, -1, -2147483647 - 1)
                               .Record("", 0, 0)
                               .Record("\x81\x5C\xFF\x7F", 2147483647, 7)
                               .Record("c00200120.BM2 ", 1, 2)
                               .Data());
    WriteFile(files.data, Bytes{});
    const auto archive = PackArchive::OpenPackArchive(files.index, files.data);
    ASSERT_NE(archive, nullptr);

    struct Expected {
        std::string name;
        std::int32_t offset;
        std::int32_t size;
    };
    const Expected expected[] = {
        {"C00200120.BM2", 100, 2000},        {fullField, -1, -2147483647 - 1}, {"", 0, 0},
        {"\x81\x5C\xFF\x7F", 2147483647, 7}, {"c00200120.BM2 ", 1, 2},
    };
    // Records are read by their own seek, in any order.
    for (int i : {3, 1, 5, 2, 4}) {
        const PackEntry entry = archive->ReadPackEntry(i);
        EXPECT_EQ(entry.name, expected[i - 1].name) << i;
        EXPECT_EQ(entry.offset, expected[i - 1].offset) << i;
        EXPECT_EQ(entry.size, expected[i - 1].size) << i;
    }
    // A field with no NUL gives all 24 bytes as the name.
    EXPECT_EQ(archive->ReadPackEntry(2).name.size(), 24u);
}

TEST(PackArchiveTest, AnIndexThatEndsBeforeARecordRaisesTheReadErrorThere)
{
    ArchiveFiles files;
    // The header claims four records but only three are written, and the last byte is then cut.
    // Record 3 is therefore one byte short and record 4 is absent, yet opening still succeeds and
    // records 1 and 2 read normally.
    Bytes index = IndexBuilder("PACK", 4).Record("A", 0, 1).Record("B", 1, 1).Record("C", 2, 1).Data();
    index.resize(index.size() - 1);  // the third record lacks its last byte
    WriteFile(files.index, index);
    WriteFile(files.data, Bytes{});
    const auto archive = PackArchive::OpenPackArchive(files.index, files.data);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->ReadPackEntry(1).name, "A");
    EXPECT_EQ(archive->ReadPackEntry(2).name, "B");
    struct Case {
        int record;
        std::string_view reason;
    };
    // Record numbers start at one; 0 and negative numbers get their own reason, distinct from
    // reading past the end.
    const Case cases[] = {
        {3, pack_reason::kRecordCutShort},
        {4, pack_reason::kRecordCutShort},
        {0, pack_reason::kRecordNumberBelowOne},
        {-1, pack_reason::kRecordNumberBelowOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(ErrorText([&] { archive->ReadPackEntry(c.record); }), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
        EXPECT_EQ(ErrorReason([&] { archive->ReadPackEntry(c.record); }), c.reason);
    }
}

TEST(PackArchiveTest, TheIndexAloneCanBeListed)
{
    ArchiveFiles files;
    WriteFile(files.index, IndexBuilder("PACK", 2).Record("X.BM2", 8, 9).Record("Y.BM2", 10, 11).Data());
    // ReadPackHeader and the free ReadPackEntry work on the index file alone, with no data file
    // present.
    InputFile index(files.index);
    EXPECT_EQ(ReadPackHeader(index), std::optional<std::uint16_t>(2));
    EXPECT_EQ(ReadPackEntry(index, 2).name, "Y.BM2");
    EXPECT_EQ(ReadPackEntry(index, 1).offset, 8);
}

TEST(PackArchiveTest, ClosingReleasesBothStreamsAndIsIdempotent)
{
    ArchiveFiles files;
    WriteFile(files.index, IndexBuilder("PACK", 1).Record("A", 0, 1).Data());
    WriteFile(files.data, Bytes{1});
    const auto archive = PackArchive::OpenPackArchive(files.index, files.data);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->DataStream().Size(), 1u);
    archive->ClosePackArchive();
    // The second close must not throw; afterwards each stream reports its own closed reason.
    archive->ClosePackArchive();
    EXPECT_EQ(ErrorReason([&] { archive->DataStream(); }), pack_reason::kDataFileClosed);
    EXPECT_EQ(ErrorReason([&] { archive->ReadPackEntry(1); }), pack_reason::kIndexClosed);
}

TEST(PackArchiveTest, NamesMatchOnlyWithTheSameBytes)
{
    struct Case {
        std::string name;
        bool matches;
    };
    // Matching compares every byte: there is no case folding, no trimming, no prefix match, and no
    // stopping at a NUL inside the candidate.
    const Case cases[] = {
        {"C00200120.BM2", true},
        {"c00200120.BM2", false},
        {"C00200120.bm2", false},
        {"C00200120.BM2 ", false},
        {" C00200120.BM2", false},
        {"C00200120.BM", false},
        {"C00200120.BM2ABCDEFGHIJK", false},
        {std::string("C00200120.BM2\0", 14), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameMatches(c.name, "C00200120.BM2"), c.matches) << c.name;
}

TEST(DataPathTest, TheExtensionIsReplacedFromTheLastDotOfTheLastComponent)
{
    struct Case {
        std::filesystem::path path;
        std::filesystem::path expected;
    };
    // Everything from the last dot of the final component onward is replaced with .001, or .001 is
    // appended when that component has no dot. A dot in a parent folder does not count, a leading
    // dot starts the extension, and a trailing dot is replaced like any other extension.
    const Case cases[] = {
        {"TH2Data.000", "TH2Data.001"},
        {"game/TH2Data.000", "game/TH2Data.001"},
        {"game/TH2Data", "game/TH2Data.001"},
        {"game.dir/TH2Data", "game.dir/TH2Data.001"},
        {"game/TH2.Data.000", "game/TH2.Data.001"},
        {"game/.hidden", "game/.001"},
        {"game/name.", "game/name.001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataPathForIndex(c.path), c.expected) << c.path;
    EXPECT_EQ(ChangeExtension("a/b.bmp", ".nad"), std::filesystem::path("a/b.nad"));
}

}  // namespace
}  // namespace pomvella
